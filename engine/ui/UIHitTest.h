#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Screen.h"

namespace engine {

class Button;
class Canvas;
class Engine;
class Scene;

// Finds what a finger touches on the screen-space interface. Canvases draw
// by sorting order (then creation order); inside a canvas an element draws
// after its parent and after its earlier siblings, so the last one drawn is on top.
class UIHitTest {
public:
    // The top-most button under the point that accepts clicks, or nullptr.
    // Only buttons take part: other graphics do not block a click.
    static Button* topmostButton(Scene& scene, glm::vec2 screenPoint, glm::vec2 screenSize = Screen::size());
    // Both the loaded and the persistent scene.
    static Button* topmostButton(Engine& engine, glm::vec2 screenPoint, glm::vec2 screenSize = Screen::size());
    // Clicks the top-most button under the point; returns it, or nullptr.
    static Button* click(Engine& engine, glm::vec2 screenPoint, glm::vec2 screenSize = Screen::size());

    // Active screen-space canvases in drawing order, bottom first.
    static std::vector<Canvas*> screenCanvases(const std::vector<Scene*>& scenes);
};

}  // namespace engine
