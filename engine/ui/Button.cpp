/*
 * Keeps one process-wide list of enabled buttons and decides whether a button may be hit or
 * clicked. Enabling appends to the list; disabling and destruction both erase, and erasing an
 * absent pointer does nothing. Clicking tests acceptance again instead of relying on an earlier
 * hit test, then raises the button's own signal before the shared one.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::vector<Button*>& registry() {
    static std::vector<Button*> buttons;
    return buttons;
}

}  // namespace

Button::~Button() { std::erase(registry(), this); }

Signal<Button&>& Button::anyClicked() {
    static Signal<Button&> signal;
    return signal;
}

const std::vector<Button*>& Button::enabledButtons() { return registry(); }

void Button::onEnable() { registry().push_back(this); }

void Button::onDisable() { std::erase(registry(), this); }

bool Button::acceptsClicks() const {
    return isActiveAndEnabled() && interactable_ && CanvasGroup::allowsInteraction(object());
}

bool Button::hitTest(glm::vec2 screenPoint, glm::vec2 screenSize) const {
    if (!isActiveAndEnabled() || !interactable_) return false;
    const RectTransform* rt = getComponent<RectTransform>();
    const Canvas* canvas = object().getComponentInParent<Canvas>();
    if (!rt || !canvas || !canvas->isActiveAndEnabled()) return false;
    // World-space canvases are turned away because screenRect takes no account of the canvas
    // object's transform.
    if (canvas->renderMode() != Canvas::RenderMode::ScreenSpace) return false;
    // The canvas groups above are walked last: most buttons are not under the finger.
    return rt->screenRect(screenSize).contains(screenPoint) && CanvasGroup::allowsInteraction(object());
}

bool Button::click() {
    if (!acceptsClicks()) return false;
    clicked.raise();
    anyClicked().raise(*this);
    return true;
}

}  // namespace engine
