/*
 * Caches the nearest spline point to an object, asking the spline again only when the spline
 * pointer or one of the two versions differs from the last call.
 */
#include "engine/spline/SplineProjector.h"

#include "engine/scene/Object.h"

namespace engine {

// The reference points at the cached member, so a later call can change what a caller still holds.
const SplineSample& SplineProjector::result() const {
    const Object* who = target.get();
    if (!who) who = &object();
    const Spline* curve = spline.get();
    const std::uint64_t targetVersion = who->transform().version();
    const std::uint64_t splineVersion = curve ? curve->version() : 0;
    if (curve == lastSpline_ && targetVersion == targetVersion_ && splineVersion == splineVersion_) return result_;
    lastSpline_ = curve;
    targetVersion_ = targetVersion;
    splineVersion_ = splineVersion;
    if (curve) {
        result_ = curve->project(who->transform().position());
    } else {
        result_ = SplineSample{};
        result_.position = who->transform().position();
    }
    return result_;
}

}  // namespace engine
