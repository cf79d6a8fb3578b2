#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/spline/Spline.h"

namespace engine {

// Keeps the nearest point of a spline to a target object (its own object
// unless told otherwise). The answer is worked out when asked and kept until
// the target or the spline's object moves.
class SplineProjector : public Component {
public:
    Handle<Spline> spline;
    Handle<Object> target;  // none: this object

    // The latest sample; a projector without a spline answers percent 0 at
    // the target's position.
    const SplineSample& result() const;

private:
    mutable SplineSample result_;
    mutable std::uint64_t targetVersion_ = ~0ull;
    mutable std::uint64_t splineVersion_ = ~0ull;
    mutable const Spline* lastSpline_ = nullptr;
};

}  // namespace engine
