#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"

namespace engine {
struct Finger;
}

// Lets a finger drag this object (a pendulum's pivot) in the vertical plane
// it stands in: a finger that goes down within `GrabPixels` of it on screen
// takes it. With `OnRail` it slides along its beam only: its height stays
// and its x keeps within RailMinX..RailMaxX.
class PivotDrag : public engine::Component {
public:
    float GrabPixels = 140.0f;
    bool OnRail = false;
    float RailMinX = -1.0f;
    float RailMaxX = 1.0f;

    bool Dragging() const { return _finger >= 0; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void Follow(const engine::Finger& finger);

    int _finger = -1;
    engine::Subscription _down, _move, _up;
};
