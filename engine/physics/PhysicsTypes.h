#pragma once

#include <limits>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Object;

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool contains(const glm::vec3& p) const {
        const glm::vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // normalised by the caster
    glm::vec3 pointAt(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;  // valid until the end of the frame
};

// One contact of a collision, as seen by the receiving body: the normal
// points toward the body that receives the notification.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other body, if any
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    Object& object() const;  // the other collider's object
};

enum class ForceMode {
    Force,           // continuous, mass-dependent (scaled by the step length)
    Impulse,         // instant, mass-dependent
    VelocityChange,  // instant, ignores mass
    Acceleration,    // continuous, ignores mass
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

}  // namespace engine
