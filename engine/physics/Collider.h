#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the collision shapes. An enabled collider on an active object is in
// the physics world; switching it off takes it out (ray casts pass through, its
// overlaps end). Without a Rigidbody on its object or a parent it is static and
// follows its object's transform; otherwise it moves with that body. The
// object's layer filters ray casts; its lossy scale scales the shape.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);

    // The shape's axis-aligned box in world space, at the object's current placement.
    Bounds bounds() const;
    // The active Rigidbody on this object or its nearest parent that carries one.
    Rigidbody* attachedRigidbody() const;
    // True while the collider takes part in the world.
    bool isInWorld() const { return world_ != nullptr; }

protected:
    Collider();

    // The shape at this world scale (absolute values), centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;
    // The shape's centre in the object's local space (unscaled).
    virtual glm::vec3 localCenter() const = 0;
    // Shape fields changed: rebuild on the next sync.
    void shapeChanged();

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool isTrigger_ = false;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> standalone_;  // static colliders and triggers
    Rigidbody* body_ = nullptr;                      // set while a child shape of that body
    int childIndex_ = -1;
    bool needsRebuild_ = false;
    std::uint64_t syncedVersion_ = ~0ull;
    glm::vec3 builtScale_{1.0f};
};

}  // namespace engine
