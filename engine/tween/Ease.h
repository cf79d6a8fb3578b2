#pragma once

#include <cstdint>

namespace engine {

// Easing curves: each maps linear progress 0..1 to eased progress (0 at 0,
// 1 at 1; Back and Elastic overshoot in between). Tweens that name none use
// OutQuad.
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,        // overshoot 1.70158
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for linear progress `t` (expected in 0..1).
float evaluateCurve(Ease ease, float t);
// The default ease inline: most tweens use it, and tweens step in bulk.
inline float evaluate(Ease ease, float t) { return ease == Ease::OutQuad ? t * (2.0f - t) : evaluateCurve(ease, t); }

}  // namespace engine
