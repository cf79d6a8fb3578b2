#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Gyroscope.h"

namespace engine {

namespace {

float axis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

}  // namespace

void Input::setDirection(DirectionInput value) { direction_ = {axis(value.x), axis(value.y), value.pressed}; }

void Input::reset() {
    direction_ = {};
    back_ = false;
    Gyroscope::instance().reset();
}

}  // namespace engine
