/*
 * Wraps one Bullet body and keeps the component's settings (mass, drag, gravity use, kinematic
 * state) in step with it. Setters store a value, then push it into the body through the apply
 * functions; a change of mass or kinematic state reruns mass, inertia, flags and gravity together.
 * Velocities are read from and written to Bullet directly, while position and rotation go through
 * the object's transform. Enabling registers the body with the physics world, and `world_` is
 * tested before the world is used because settings may change outside it.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::toBt;
using bullet::toGlm;

// The body starts with no motion state and no shape, hence the null shape test in
// applyMassProperties.
Rigidbody::Rigidbody()
    : body_(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass_, nullptr, nullptr))),
      compound_(std::make_unique<btCompoundShape>()) {
    // Leads from a Bullet body back to its component.
    body_->setUserPointer(this);
    applyDamping();
}

Rigidbody::~Rigidbody() {
    if (world_) world_->removeBody(*this);
}

void Rigidbody::onEnable() { object().scene().engine().physics().addBody(*this); }

void Rigidbody::onDisable() {
    if (world_) world_->removeBody(*this);
}

// Returns true when the value is bad, so callers bail out on true. A single NaN or infinity let
// into Bullet would spread through the body's later state.
bool Rigidbody::refuse(const char* what, const glm::vec3& value) const {
    if (isFinite(value)) return false;
    logWarning("Rigidbody on \"" + object().name() + "\": refused non-finite " + what + " " + bullet::describe(value));
    return true;
}

void Rigidbody::setMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        logWarning("Rigidbody on \"" + object().name() + "\": refused mass " + std::to_string(mass) +
                   " (must be positive and finite)");
        return;
    }
    // Stored even while kinematic; it takes effect when the body turns dynamic again.
    mass_ = mass;
    applyMassProperties();
}

glm::vec3 Rigidbody::velocity() const { return toGlm(body_->getLinearVelocity()); }

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    if (refuse("velocity", velocity)) return;
    body_->setLinearVelocity(toBt(velocity));
    // Writing zero leaves a sleeping body asleep; other values must wake it, or Bullet would not
    // move it.
    if (velocity != glm::vec3(0.0f)) body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const { return toGlm(body_->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
    if (refuse("angular velocity", velocity)) return;
    body_->setAngularVelocity(toBt(velocity));
    if (velocity != glm::vec3(0.0f)) body_->activate(true);
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    const bool inWorld = world_ && inBulletWorld_;
    // Bullet sorts bodies by their static and kinematic flags when they are added, so the body is
    // taken out while these change and put back afterwards.
    if (inWorld) world_->removeBodyFromWorld(*this);
    if (!kinematic) {
        // Leave the kinematic motion behind: the body starts from rest where it was put.
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->setInterpolationWorldTransform(body_->getWorldTransform());
    }
    applyMassProperties();
    if (inWorld) world_->addBodyToWorld(*this);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    applyGravitySwitch();
}

void Rigidbody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    body_->setAngularFactor(freeze ? 0.0f : 1.0f);
    // The zero factor only blocks later torques; spin already present would carry on.
    if (freeze) body_->setAngularVelocity(btVector3(0, 0, 0));
}

void Rigidbody::setDrag(float drag) {
    if (!std::isfinite(drag)) return;
    // Bullet damping is the share of velocity lost per second: 0.5 halves it each second, 1 stops
    // the body. NaN is turned away first because clamp would let it through.
    drag_ = std::clamp(drag, 0.0f, 1.0f);
    applyDamping();
}

void Rigidbody::setAngularDrag(float drag) {
    if (!std::isfinite(drag)) return;
    angularDrag_ = std::clamp(drag, 0.0f, 1.0f);
    applyDamping();
}

void Rigidbody::applyDamping() { body_->setDamping(drag_, angularDrag_); }

void Rigidbody::applyGravitySwitch() {
    int flags = body_->getFlags();
    // With the flag set, Bullet does not overwrite this body's gravity with the world's when it is
    // added.
    if (useGravity_) flags &= ~BT_DISABLE_WORLD_GRAVITY;
    else flags |= BT_DISABLE_WORLD_GRAVITY;
    body_->setFlags(flags);
    const glm::vec3 g = (useGravity_ && world_) ? world_->gravity() : glm::vec3(0.0f);
    body_->setGravity(toBt(g));
}

void Rigidbody::applyMassProperties() {
    int flags = body_->getCollisionFlags();
    if (isKinematic_) {
        // Mass zero makes Bullet mark the body static, so the flags are corrected after this call,
        // not before.
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        // Kinematic, not static: Bullet then derives its velocity from how far it was moved.
        body_->setCollisionFlags((body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = body_->getCollisionShape();
        if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
            shape->calculateLocalInertia(mass_, inertia);
        } else {
            // Zero inertia would mean no rotation at all in Bullet, so a body without a real shape
            // gets a small even one: mass 2 gives 0.2 per axis.
            inertia = btVector3(1, 1, 1) * (0.1f * mass_);
        }
        body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->setMassProps(mass_, inertia);
    }
    // The world-space tensor is derived from the local inertia just set and the current
    // orientation.
    body_->updateInertiaTensor();
    applyGravitySwitch();
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (refuse("force", force)) return;
    if (isKinematic_) return;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        // Bullet divides by mass, so multiplying first cancels it: 3 at mass 2 becomes force 6,
        // again acceleration 3.
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f); break;
    }
    body_->activate(true);
}

void Rigidbody::addRelativeForce(const glm::vec3& force, ForceMode mode) {
    // Checked before rotating so the warning shows the caller's own value.
    if (refuse("force", force)) return;
    addForce(rotation() * force, mode);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (refuse("torque", torque)) return;
    if (isKinematic_) return;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        // Inverting the inverse inertia gives the world inertia, which turns an angular
        // acceleration into a torque.
        case ForceMode::Acceleration: body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + t); break;
    }
    body_->activate(true);
}

glm::vec3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::setPosition(const glm::vec3& position) {
    if (refuse("position", position)) return;
    // Only the transform changes here; the Bullet body follows at the world's next syncTransforms.
    transform().setPosition(position);
}

glm::quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::setRotation(const glm::quat& rotation) {
    if (!isFinite(rotation)) {
        logWarning("Rigidbody on \"" + object().name() + "\": refused a non-finite rotation");
        return;
    }
    transform().setRotation(rotation);
}

// A body that merely wants to deactivate still counts as awake.
bool Rigidbody::isSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::wakeUp() { body_->activate(true); }

}  // namespace engine
