#pragma once

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

// Guards for the prototypes' vector maths: a zero or broken vector must never
// reach the physics world or a transform as NaN. Each guard logs its warning
// once per process, so a stuck input cannot flood the log.
namespace physicsmath {

bool Finite(const glm::vec3& v);
// Writes "[physics] <what>" as a warning the first time `what` is seen.
void WarnOnce(const std::string& what);
// v / |v|, or `fallback` (with a one-time warning naming `what`) when v is
// zero or not finite.
glm::vec3 Normalized(const glm::vec3& v, const glm::vec3& fallback, const char* what);

}  // namespace physicsmath
