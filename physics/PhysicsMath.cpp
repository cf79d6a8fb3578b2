/*
 * Checks vectors for finite values, normalises them with a fallback, and logs each distinct
 * warning text once.
 */
#include "physics/PhysicsMath.h"

#include <mutex>
#include <set>

#include "engine/scene/Log.h"

namespace physicsmath {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void WarnOnce(const std::string& what) {
    static std::mutex mutex;
    static std::set<std::string> seen;
    {
        std::lock_guard lock(mutex);
        if (!seen.insert(what).second) return;
    }
    engine::logWarning("[physics] " + what);
}

glm::vec3 Normalized(const glm::vec3& v, const glm::vec3& fallback, const char* what) {
    const float length = glm::length(v);
    // NaN fails the first comparison and infinity the second test, which also catches finite
    // vectors whose squared length overflows.
    if (length > 1e-12f && std::isfinite(length)) return v / length;
    WarnOnce(std::string(what) + ": zero or non-finite direction, using a fallback");
    return fallback;
}

}  // namespace physicsmath
