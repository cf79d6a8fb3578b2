/*
 * Converts between Euler angles in degrees and quaternions, and supplies vector and float helpers
 * with fallbacks for degenerate input. quatFromEuler and eulerFromQuat rely on the same rotation
 * order, so a change to one needs the matching change in the other.
 */
#include "engine/scene/MathUtil.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

float wrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -1e-9 plus 360 rounds to 360 itself, which this brings to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace

glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, kRight);
    const glm::quat qy = glm::angleAxis(r.y, kUp);
    const glm::quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
    // Inverse of qy * qx * qz. The rotation matrix's row/column terms give
    // pitch from m[2][1] (z-column of the y row), then yaw and roll.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // The length of (cos x * sin z, cos x * cos z), so never negative: pitch comes out within
    // -90..90 before wrapping, and -30 is returned as 330.
    const float cosX = std::hypot(m[0][1], m[1][1]);
    // atan2 keeps pitch precise near +-90 degrees, where asin is flat.
    const float x = std::atan2(sinX, cosX);
    float y, z;
    if (cosX > 1e-3f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all the remaining turn into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::length(forward) < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so another axis stands in: kRight
    // when forward is itself nearly vertical, else kUp.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float angleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < 1e-12f || lb < 1e-12f) return 0.0f;
    // Rounding can take the quotient just past 1, where acos gives NaN.
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

glm::quat slerpShortest(const glm::quat& from, const glm::quat& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    glm::quat target = to;
    // q and -q are the same rotation; a negative dot means -to is the nearer of the two.
    if (glm::dot(from, to) < 0.0f) target = -to;
    return glm::normalize(glm::slerp(from, target, t));
}

bool approximately(float a, float b) {
    // The 1 in the maximum makes the tolerance a flat 1e-6 for small values; near 1000 it is about
    // 0.001.
    return std::abs(a - b) <= 1e-6f * std::max({1.0f, std::abs(a), std::abs(b)});
}

bool isFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool isFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine
