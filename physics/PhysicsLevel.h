#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

// The level flow of a prototype scene: the first push of the direction
// control (or a first touch, with StartOnTouch) starts the level; with a
// `Player` set, falling below `FallHeight` fails it and resting inside the
// `Goal` object's collider box (or up to a unit above it) wins it, with the
// canvas timer's seconds rounded up as the score.
class PhysicsLevel : public engine::Component {
public:
    engine::Handle<engine::Object> Player;
    engine::Handle<engine::Object> Goal;
    float FallHeight = -10.0f;
    bool StartOnTouch = false;

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    bool GoalReached() const;

    engine::Subscription _onTouch;
    bool _touched = false;
};
