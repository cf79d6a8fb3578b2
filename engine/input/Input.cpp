/*
 * Merges the direction inputs of several sources into one current direction, recomputed on each
 * change.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Gyroscope.h"

namespace engine {

namespace {

// NaN and infinity both become 0, not full deflection.
float axis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

}  // namespace

void Input::setDirection(DirectionSource source, DirectionInput value) {
    sources_[std::size_t(source)] = {axis(value.x), axis(value.y), value.pressed};
    // The device's value is the fallback; the first pressed source in index order replaces it.
    direction_ = sources_[std::size_t(DirectionSource::Device)];
    for (const DirectionInput& s : sources_) {
        if (s.pressed) {
            direction_ = s;
            break;
        }
    }
}

void Input::reset() {
    sources_ = {};
    direction_ = {};
    back_ = false;
    Gyroscope::instance().reset();
}

}  // namespace engine
