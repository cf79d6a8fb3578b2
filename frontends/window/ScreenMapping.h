#pragma once

#include <glm/vec2.hpp>

namespace frontend {

// How the window's coordinates relate to its framebuffer. The engine's screen
// (engine::Screen, finger positions, canvas scaling) is the window in window
// coordinates; on a high-DPI display the framebuffer has more pixels, so
// drawing scales by pixelRatio(). Canvases map the screen to the 720 x 1280
// reference layout themselves.
class ScreenMapping {
public:
    ScreenMapping() = default;
    // windowSize: in window (event) coordinates; drawableSize: framebuffer pixels.
    ScreenMapping(glm::vec2 windowSize, glm::vec2 drawableSize);

    const glm::vec2& windowSize() const { return window_; }
    const glm::vec2& drawableSize() const { return drawable_; }
    // The engine's screen size: window coordinates.
    const glm::vec2& screenSize() const { return window_; }
    // Framebuffer pixels per screen unit (2 on a typical high-DPI display).
    float pixelRatio() const { return drawable_.y / window_.y; }

    // Normalised touch coordinates (0..1 over the window) to screen units.
    glm::vec2 normalizedToScreen(glm::vec2 normalized) const { return normalized * window_; }

    // The largest window of the preferred shape that fits `available` (a
    // display's usable area), never larger than preferred.
    static glm::ivec2 fitWindow(glm::ivec2 preferred, glm::ivec2 available);

private:
    glm::vec2 window_{720.0f, 1280.0f};
    glm::vec2 drawable_{720.0f, 1280.0f};
};

}  // namespace frontend
