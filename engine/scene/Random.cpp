#include "engine/scene/Random.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

void Random::setSeed(std::uint64_t seed) {
    seed_ = seed;
    generator_.seed(seed);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Our own mapping rather than std::uniform_int_distribution, whose output
    // differs between standard libraries: seeded runs must match everywhere.
    const std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = generator_();
    } while (draw >= limit);
    return int(std::int64_t(min) + std::int64_t(draw % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    const std::uint64_t bits = generator_() >> 40;
    return float(double(bits) / double((1u << 24) - 1));
}

float Random::range(float min, float max) {
    const float t = value();
    // min + (max - min) * 1 can round past max; the ends are exact instead.
    if (t >= 1.0f) return max;
    const float v = min + (max - min) * t;
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

glm::vec3 Random::onUnitSphere() {
    // Marsaglia's rejection method: uniform on the sphere, no trigonometry.
    for (;;) {
        const float x = range(-1.0f, 1.0f);
        const float y = range(-1.0f, 1.0f);
        const float s = x * x + y * y;
        if (s >= 1.0f || s == 0.0f) continue;
        const float f = 2.0f * std::sqrt(1.0f - s);
        return {x * f, y * f, 1.0f - 2.0f * s};
    }
}

float roundHalfEven(float value) {
    // The default floating-point rounding mode rounds halves to even.
    return std::nearbyint(value);
}

int roundHalfEvenToInt(float value) {
    return int(std::nearbyint(value));
}

}  // namespace engine
