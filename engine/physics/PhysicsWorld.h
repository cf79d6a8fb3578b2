#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Engine.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btEmptyShape;

namespace engine {

class Collider;
class Rigidbody;

// The rigid-body world behind colliders and rigid bodies (Bullet underneath).
// The engine owns one and steps it at the fixed step, after the components'
// onFixedUpdate. Contacts and trigger overlaps are gathered in the step and
// handed to the components after it, so handlers may destroy or disable what
// they touch. Contact normals point toward the receiving collider; a
// collision's relativeVelocity is the receiver's velocity minus the other's,
// both as the step began.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const glm::vec3& gravity() const { return gravity_; }
    void setGravity(const glm::vec3& gravity);

    // The closest collider along the ray within maxDistance whose object's layer is
    // in `mask`. Disabled colliders are never hit; triggers only with hitTriggers.
    // Colliders moved since the last step are hit where they are now.
    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance,
                 LayerMask mask = kDefaultRaycastLayers, bool hitTriggers = false);

    void physicsStep(float dt) override;

    // Physics steps run so far.
    std::uint64_t stepCount() const { return stepCount_; }
    // Whether a dynamic body is still moving (Bullet has not put it to sleep):
    // the next frames may look different without any input.
    bool awakeBodies() const;
    // Colliders currently in the world (enabled, on active objects).
    std::size_t colliderCount() const { return colliders_.size(); }

    // Brings Bullet up to date with the scene: new or changed colliders and
    // bodies, and every transform that moved since it was last seen. Steps and
    // ray casts do this themselves.
    void syncTransforms();

    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

private:
    friend class Collider;
    friend class Rigidbody;

    enum class EventKind { Enter, Stay, Exit };

    struct PairState {
        Handle<Collider> a, b;
        bool trigger = false;
        bool announced = false;  // its enter was delivered, so it owes an exit
        std::uint64_t seenStep = 0;
        std::vector<ContactPoint> contacts;  // as seen by `a`
    };
    struct Event {
        EventKind kind;
        std::uint64_t key;
        Handle<Collider> a, b;
        bool trigger;
        std::vector<ContactPoint> contacts;  // as seen by `a`
    };

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void markStructureDirty() { structureDirty_ = true; }

    void placeColliders();
    void place(Collider& collider);
    void unplace(Collider& collider);
    void addStandalone(Collider& collider);
    void addBodyToWorld(Rigidbody& body);
    void removeBodyFromWorld(Rigidbody& body);
    void wakeBodiesNear(const btCollisionObject& object);
    void writeBackBodies();
    void refreshDynamicAabbs();

    struct RayCallback;
    static Collider* colliderOf(const btCollisionObject* object, int childIndex);
    void gatherContacts();
    void dispatch(std::vector<Event>& events);
    void deliver(EventKind kind, bool trigger, Collider& self, Collider& other, std::vector<ContactPoint> contacts);
    // Drops the pairs a leaving collider took part in; the announced ones owe an exit.
    void dropPairs(Collider& collider, bool deliverNow);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btEmptyShape> emptyShape_;  // the shape of a body without colliders

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    bool structureDirty_ = false;
    bool dynamicAabbsStale_ = false;
    bool dispatching_ = false;
    std::uint64_t stepCount_ = 0;

    std::unordered_map<std::uint64_t, PairState> pairs_;
    std::vector<Event> pendingExits_;
};

// Ray cast against the current engine's physics world.
bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance,
             LayerMask mask = kDefaultRaycastLayers, bool hitTriggers = false);

}  // namespace engine
