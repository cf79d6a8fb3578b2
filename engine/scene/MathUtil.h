#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// World axes: +x right, +y up, +z forward. Angles in the game's interfaces are
// degrees; Euler angles apply roll (z), then pitch (x), then yaw (y).
inline constexpr glm::vec3 kRight{1, 0, 0};
inline constexpr glm::vec3 kUp{0, 1, 0};
inline constexpr glm::vec3 kForward{0, 0, 1};

using Color = glm::vec4;  // r, g, b, a in 0..1

glm::quat quatFromEuler(const glm::vec3& degrees);
// Euler angles in degrees, each in [0, 360).
glm::vec3 eulerFromQuat(const glm::quat& rotation);

// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);

// Angle in degrees between two vectors (0 when either is zero).
float angleBetween(const glm::vec3& a, const glm::vec3& b);

// Shortest-way spherical interpolation, clamped to t in [0, 1].
glm::quat slerpShortest(const glm::quat& from, const glm::quat& to, float t);

// True when the two floats are equal within a relative 1e-6.
bool approximately(float a, float b);

bool isFinite(const glm::vec3& v);
bool isFinite(const glm::quat& q);

}  // namespace engine
