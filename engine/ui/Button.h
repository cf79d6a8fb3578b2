#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Screen.h"
#include "engine/scene/Signal.h"

namespace engine {

// A clickable interface element; its area is the RectTransform on its object.
// Front-ends find the button under a finger with UIHitTest and click it.
class Button : public Component {
public:
    ~Button() override;

    Signal<> clicked;
    // Raised after any button's `clicked`, for feedback every button shares
    // (a click sound).
    static Signal<Button&>& anyClicked();

    // Every active and enabled button of any scene, so hit tests need not walk the scenes.
    static const std::vector<Button*>& enabledButtons();

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }

    // Active and enabled, interactable, and no canvas group above refuses
    // interaction or is fully transparent.
    bool acceptsClicks() const;
    // True when the button accepts clicks and its screen rectangle under a
    // screen-space canvas contains the point (pixels, top-left origin).
    bool hitTest(glm::vec2 screenPoint, glm::vec2 screenSize = Screen::size()) const;
    // Raises `clicked` if the button accepts clicks; returns whether it did.
    bool click();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool interactable_ = true;
};

}  // namespace engine
