/*
 * Resolves a screen point to the button that should take the click. A cheap pass over the enabled
 * buttons settles the case of no hit or a single hit; a second hit hands the question to a walk
 * over the sorted canvases, where the last hit wins. Clicking uses the same lookup, so it reaches
 * the button the query would report.
 */
#include "engine/ui/UIHitTest.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/scene/Engine.h"

namespace engine {

namespace {

// The full walk in drawing order.
Button* topmostInDrawingOrder(const std::vector<Scene*>& scenes, glm::vec2 point, glm::vec2 screenSize) {
    Button* top = nullptr;
    for (Canvas* canvas : UIHitTest::screenCanvases(scenes)) {
        // Depth first with parents before children: later entries draw on top.
        for (Button* button : canvas->object().getComponentsInChildren<Button>()) {
            // The search below a canvas also reaches into canvases nested in it. Their buttons are
            // left to the nested canvas's own turn, which its sorting order may put earlier or
            // later.
            if (button->object().getComponentInParent<Canvas>() != canvas) continue;  // a nested canvas's own
            if (button->hitTest(point, screenSize)) top = button;
        }
    }
    return top;
}

Button* topmostIn(const std::vector<Scene*>& scenes, glm::vec2 point, glm::vec2 screenSize) {
    // Only the enabled buttons can take a click; the drawing order matters only
    // when more than one of them is under the point.
    Button* hit = nullptr;
    for (Button* button : Button::enabledButtons()) {
        if (button->isDestroying()) continue;
        if (std::find(scenes.begin(), scenes.end(), &button->object().scene()) == scenes.end()) continue;
        if (!button->hitTest(point, screenSize)) continue;
        if (button->object().getComponentInParent<Canvas>()->object().isDestroying()) continue;
        if (hit) return topmostInDrawingOrder(scenes, point, screenSize);
        hit = button;
    }
    return hit;
}

}  // namespace

std::vector<Canvas*> UIHitTest::screenCanvases(const std::vector<Scene*>& scenes) {
    std::vector<Canvas*> out;
    for (Scene* scene : scenes) {
        // Scenes form the outer loop, so before sorting the canvases stand in the order of the
        // scene list.
        for (Canvas* c : Canvas::enabledCanvases()) {
            if (&c->object().scene() != scene || c->isDestroying() || c->object().isDestroying()) continue;
            if (c->renderMode() == Canvas::RenderMode::ScreenSpace) out.push_back(c);
        }
    }
    // The sort has to be stable: with equal sorting orders the earlier order decides what lies on
    // top.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return out;
}

Button* UIHitTest::topmostButton(Scene& scene, glm::vec2 screenPoint, glm::vec2 screenSize) {
    return topmostIn({&scene}, screenPoint, screenSize);
}

Button* UIHitTest::topmostButton(Engine& engine, glm::vec2 screenPoint, glm::vec2 screenSize) {
    // The persistent scene comes first, so at equal sorting order the loaded scene's canvases lie
    // above it.
    return topmostIn({&engine.persistentScene(), &engine.scene()}, screenPoint, screenSize);
}

Button* UIHitTest::click(Engine& engine, glm::vec2 screenPoint, glm::vec2 screenSize) {
    Button* button = topmostButton(engine, screenPoint, screenSize);
    if (button) button->click();
    return button;
}

}  // namespace engine
