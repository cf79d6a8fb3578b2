#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

// A simulated body. The non-trigger colliders on its object and on children
// without a body of their own make up its shape. A dynamic body moves its
// object after every physics step; a kinematic one follows its object's
// transform (tweens, code) and pushes dynamic bodies out of the way.
// Non-finite input is refused with a warning so one bad value cannot poison
// the world.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    // Radians per second about the world axes.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& velocity);

    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // Contacts and forces never turn a body that freezes its rotation
    // (a character that must keep facing the world's axes).
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    // Fraction of velocity lost per second (linear and angular), 0..1.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    // Forces in world axes, or in the body's own axes for the relative form.
    // Continuous modes act over the next physics step; kinematic bodies ignore forces.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // The body's placement is its object's: these read and write the transform.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void setRotation(const glm::quat& rotation);

    bool isSleeping() const;
    void wakeUp();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    bool refuse(const char* what, const glm::vec3& value) const;
    void applyMassProperties();
    void applyDamping();
    void applyGravitySwitch();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> children_;  // in the compound's child order
    bool inBulletWorld_ = false;
    bool shapeDirty_ = true;
    std::uint64_t syncedVersion_ = ~0ull;
    glm::vec3 stepStartVelocity_{0.0f};  // for the relative velocity of the step's contacts
};

}  // namespace engine
