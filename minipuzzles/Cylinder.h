#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Selectable;
struct Finger;
}  // namespace engine

class CylinderSide;

// One dial of the lock: each tap turns it by Angle and shows the next face.
class Cylinder : public engine::Component {
public:
    int Selected = 0;  // the face shown, an index into CylinderSides
    int Sides = 0;     // the designer's face count; CylinderSides is what counts
    float Angle = 60.0f;
    int Turns = 0;  // taps that turned it
    std::vector<engine::Handle<CylinderSide>> CylinderSides;

    static constexpr float kTurnSeconds = 0.8f;

    bool Busy() const { return _busy; }

protected:
    void onCreate() override;

private:
    void OnSelect(const engine::Finger& finger);

    engine::Handle<engine::Selectable> _selectable;
    bool _busy = false;
    engine::Subscription _onSelect;
};
