/*
 * Keeps the weighted targets and sums them up as a centre to look at and a box around them. Both
 * skip members whose target is gone or whose weight is zero, without removing them from the list.
 */
#include "engine/camera/CameraTargetGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Log.h"
#include "engine/scene/Transform.h"

namespace engine {

void CameraTargetGroup::addMember(Object& target, float weight, float radius) {
    if (!std::isfinite(weight) || weight < 0.0f || !std::isfinite(radius) || radius < 0.0f) {
        logError("CameraTargetGroup::addMember: weight and radius must be finite and not negative (target \"" +
                 target.name() + "\")");
        return;
    }
    // Duplicates are not filtered: a target added twice counts with both weights, and findMember()
    // returns its first entry.
    members_.push_back({Handle<Object>(&target), weight, radius});
}

int CameraTargetGroup::findMember(const Object& target) const {
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (members_[i].target.get() == &target) return static_cast<int>(i);
    }
    return -1;
}

glm::vec3 CameraTargetGroup::center() const {
    glm::vec3 sum{0.0f};
    float total = 0.0f;
    for (const Member& m : members_) {
        Object* target = m.target.get();
        if (!target || m.weight <= 0.0f) continue;
        sum += target->transform().position() * m.weight;
        total += m.weight;
    }
    // Weights 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3.
    return total > 0.0f ? sum / total : transform().position();
}

Bounds CameraTargetGroup::bounds() const {
    bool any = false;
    glm::vec3 lo{0.0f}, hi{0.0f};
    for (const Member& m : members_) {
        Object* target = m.target.get();
        if (!target || m.weight <= 0.0f) continue;
        const glm::vec3 p = target->transform().position();
        const glm::vec3 r{m.radius};
        // The first counted member seeds the box; starting from zero would pull in the world
        // origin.
        lo = any ? glm::min(lo, p - r) : p - r;
        hi = any ? glm::max(hi, p + r) : p + r;
        any = true;
    }
    if (!any) return Bounds{center(), glm::vec3(0.0f)};
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
