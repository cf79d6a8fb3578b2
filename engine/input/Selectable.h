#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"
#include "engine/input/TouchInput.h"

namespace engine {

// Something a finger can pick: the scene's Selector selects it when a finger
// goes down on its collider (or a collider of its children). Several
// selectables may be selected at once.
class Selectable : public Component {
public:
    // Deselect when the selecting finger lifts.
    bool deselectOnUp = true;

    Signal<const Finger&> selected;
    Signal<> deselected;

    bool isSelected() const { return selected_; }
    // The finger that selected it (valid while selected).
    int fingerId() const { return fingerId_; }

    void select(const Finger& finger);
    void deselect();

protected:
    // Disabling a selected selectable deselects it, raising `deselected`.
    void onDisable() override { deselect(); }

private:
    bool selected_ = false;
    int fingerId_ = -1;
};

}  // namespace engine
