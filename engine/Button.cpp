/*
 * Decides whether a button takes input and whether a screen point lies on it, and raises its
 * clicked event. Hit testing and clicking share one acceptance check.
 */
#include "engine/Button.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/RectTransform.h"

namespace engine {

bool Button::acceptsClicks() const {
    return isActiveAndEnabled() && interactable_ && CanvasGroup::allowsInteraction(object());
}

bool Button::hitTest(glm::vec2 screenPoint, glm::vec2 screenSize) const {
    if (!acceptsClicks()) return false;
    const RectTransform* rt = getComponent<RectTransform>();
    const Canvas* canvas = object().getComponentInParent<Canvas>();
    if (!rt || !canvas || !canvas->isActiveAndEnabled()) return false;
    if (canvas->renderMode() != Canvas::RenderMode::ScreenSpace) return false;
    return rt->screenRect(screenSize).contains(screenPoint);
}

bool Button::click() {
    // Checked again because a click need not follow a hit test.
    if (!acceptsClicks()) return false;
    clicked.raise();
    return true;
}

}  // namespace engine
