#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Selectable;
}  // namespace engine

// Moves the hand with its selecting finger over a level plane at the hand's
// own height, the pair riding a little above the finger so the finger never
// hides it. A level plane keeps the crops at one low height over the whole
// board: the fields the board's downward rays find are then the ones the
// crops cover on screen, on the far rows as on the near ones.
class HandDrag : public engine::Component {
public:
    float FingerGap = 120.0f;  // reference-screen pixels the pair rides above the finger
    float GapRamp = 90.0f;     // finger travel (same pixels) over which the gap opens: a tap leaves the pair at rest

    // The point of the plane y = `height` seen at `screen`, or false when the
    // view does not meet it.
    static bool PlanePoint(glm::vec2 screen, float height, glm::vec3& out);

protected:
    void onUpdate() override;

private:
    void Follow(engine::Selectable& selectable);

    engine::Handle<engine::Selectable> _selectable;
    engine::Subscription _selected;  // every new selection grabs anew
    bool _dragging = false;
    int _fingerId = -1;
    float _height = 0.0f;
    glm::vec3 _grabOffset{0.0f};  // hand position minus the plane point under the finger at the grab
};
