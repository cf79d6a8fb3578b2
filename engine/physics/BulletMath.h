/*
 * Converts vectors and quaternions between glm and Bullet and formats a vector for log messages.
 */
#pragma once

#include <cmath>
#include <string>

#include <LinearMath/btTransform.h>

#include "engine/scene/MathUtil.h"
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// Conversions between glm and Bullet, for the physics sources only.
namespace engine::bullet {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// Bullet's constructor takes w last while the glm one used below takes it first, so the parts are
// passed by name.
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

inline std::string describe(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace engine::bullet
