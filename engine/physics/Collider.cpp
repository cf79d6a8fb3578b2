/*
 * Ties a collider to the physics world: enabling registers it, disabling or destroying it takes it
 * out, and changed settings only mark it for a rebuild at the world's next sync. bounds() does not
 * wait for that sync, but builds a temporary shape when the stored one is out of date.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/scene/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Object& Collision::object() const { return collider->object(); }

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::shapeChanged() {
    needsRebuild_ = true;
    if (world_) world_->markStructureDirty();
}

void Collider::onEnable() { object().scene().engine().physics().addCollider(*this); }

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Set while the collider is part of a body's shape; static colliders and triggers search their
    // ancestors instead.
    if (body_) return body_;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        Rigidbody* body = t->object().getComponent<Rigidbody>();
        if (body && body->isActiveAndEnabled()) return body;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    std::unique_ptr<btCollisionShape> fresh;
    const btCollisionShape* shape = shape_.get();
    if (!shape || needsRebuild_ || scale != builtScale_) {
        fresh = makeShape(scale);
        shape = fresh.get();
    }
    const glm::quat rotation = t.rotation();
    // The offset uses the signed scale: with scale x = -1, a local centre at x = 2 lands at -2,
    // although the shape itself is built from absolute values.
    const glm::vec3 center = t.position() + rotation * (localCenter() * t.lossyScale());
    btVector3 lo, hi;
    shape->getAabb(btTransform(bullet::toBt(rotation), bullet::toBt(center)), lo, hi);
    const glm::vec3 min = bullet::toGlm(lo), max = bullet::toGlm(hi);
    return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
}

}  // namespace engine
