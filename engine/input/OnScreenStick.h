#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {

class RectTransform;
struct Finger;

// A thumb stick drawn on screen for touch and mouse play. It sits on an
// interface element (its RectTransform is the stick's base); a finger that
// goes down inside the base takes the stick, and its offset from the base's
// centre, over half the base's width, is the direction (y up, length at most
// 1). Lifting the finger releases it. It writes the OnScreenStick source of
// the direction control, so keyboard and gamepad keep working beside it.
// `knob`, if set, is moved to follow the finger inside the base.
class OnScreenStick : public Component {
public:
    Handle<RectTransform> knob;

    bool held() const { return finger_ >= 0; }
    glm::vec2 value() const { return value_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void down(const Finger& finger);
    void moved(const Finger& finger);
    void up(const Finger& finger);
    void publish();

    int finger_ = -1;
    glm::vec2 value_{0.0f};
    Subscription onDown_, onMove_, onUp_;
};

}  // namespace engine
