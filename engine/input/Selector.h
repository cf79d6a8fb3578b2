#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"
#include "engine/input/TouchInput.h"

namespace engine {

class Button;
class Selectable;

// Decides what a touch selects. When a finger goes down, an interface button
// under it takes the finger first (it clicks when the finger lifts over it);
// otherwise a ray from the main camera through the finger picks the nearest
// collider, and the first enabled Selectable on its object or a parent is
// selected. When the finger lifts, the selectables it holds that deselect on
// lift are deselected.
class Selector : public Component {
public:
    LayerMask layers = kDefaultRaycastLayers;
    float maxDistance = 1000.0f;

    // The selectable a press at this screen point would pick, or nullptr.
    Selectable* pick(glm::vec2 screenPoint) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void fingerDown(const Finger& finger);
    void fingerUp(const Finger& finger);

    struct Press {
        int fingerId;
        Handle<Button> button;
    };
    std::vector<Press> buttonPresses_;
    std::vector<std::pair<int, Handle<Selectable>>> selections_;
    Subscription down_;
    Subscription up_;
};

}  // namespace engine
