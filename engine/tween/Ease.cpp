/*
 * Computes eased progress from linear progress with pure functions that share no state.
 * evaluateCurve() picks the formula; the cubic to quintic curves go through the power helpers and
 * the bounces through outBounce(). Out curves are In curves turned around, 1 - f(1 - t), and InOut
 * curves join a half-size copy of each at t = 0.5. Input is not clamped in general, so callers
 * keep t within 0..1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, each shifted so that its lowest point lies mid-arc. Since n
// is d squared, the first reaches 1 at t = 1 / 2.75; the second bottoms out at 0.75 and is back at
// 1 when t = 2 / 2.75, because 0.5 * 0.5 + 0.75 = 1. The offsets must match the shifts or the
// curve would jump between arcs.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

float in(float t, int n) { return power(t, n); }
float out(float t, int n) { return 1.0f - power(1.0f - t, n); }
// For n = 3, t = 0.25 gives 0.5 * 0.125 = 0.0625 and t = 0.75 gives 0.9375. Both halves meet at
// 0.5.
float inOut(float t, int n) {
    if (t < 0.5f) return 0.5f * power(2.0f * t, n);
    return 1.0f - 0.5f * power(2.0f - 2.0f * t, n);
}

}  // namespace

float evaluateCurve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return inOut(t, 2);
        case Ease::InCubic: return in(t, 3);
        case Ease::OutCubic: return out(t, 3);
        case Ease::InOutCubic: return inOut(t, 3);
        case Ease::InQuart: return in(t, 4);
        case Ease::OutQuart: return out(t, 4);
        case Ease::InOutQuart: return inOut(t, 4);
        case Ease::InQuint: return in(t, 5);
        case Ease::OutQuint: return out(t, 5);
        case Ease::InOutQuint: return inOut(t, 5);
        // The formula alone gives 1/1024 at t = 0, so the start is pinned to exactly 0; the other
        // Expo curves pin their ends for the same reason.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
        // fmax keeps rounding, or a t slightly past the end, from handing sqrt a negative number.
        case Ease::InCirc: return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
        case Ease::OutCirc: return std::sqrt(std::fmax(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t)))
                            : 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t))) + 1.0f);
        // Negative until t passes about 0.63, which is the pull back: t = 0.5 gives roughly
        // -0.088.
        case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
        }
        case Ease::InOutBack: {
            const float c = kBackInOut + 1.0f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * (c * u - kBackInOut);
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * (c * u + kBackInOut) + 2.0f);
        }
        // A sine wave inside an exponential envelope. The envelope does not reach zero, so both
        // ends are returned exactly instead of computed.
        case Ease::InElastic:
            if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
        case Ease::OutElastic:
            if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
        case Ease::InOutElastic: {
            if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
            const float s = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
            return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * s : 0.5f * std::exp2(-20.0f * t + 10.0f) * s + 1.0f;
        }
        case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - outBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + outBounce(2.0f * t - 1.0f));
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace engine
