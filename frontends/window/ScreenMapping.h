#pragma once

#include <glm/vec2.hpp>

namespace frontend {

// How the window maps onto the game's logical screen. The logical screen
// keeps the reference size (720 x 1280) along the direction that fits and
// grows along the other, so a wider window shows more at the sides and a
// taller one more above and below; interface positions stay in reference pixels.
class ScreenMapping {
public:
    static constexpr glm::vec2 kReference{720.0f, 1280.0f};

    ScreenMapping() = default;
    // windowSize: in window (event) coordinates; drawableSize: framebuffer pixels
    // (larger on high-DPI screens).
    ScreenMapping(glm::vec2 windowSize, glm::vec2 drawableSize);

    const glm::vec2& windowSize() const { return window_; }
    const glm::vec2& drawableSize() const { return drawable_; }
    // The logical screen size in reference pixels.
    const glm::vec2& logicalSize() const { return logical_; }
    // Framebuffer pixels per reference pixel.
    float pixelsPerUnit() const { return drawable_.y / logical_.y; }

    glm::vec2 windowToLogical(glm::vec2 windowPoint) const;
    glm::vec2 logicalToWindow(glm::vec2 logicalPoint) const;
    // Normalised touch coordinates (0..1 over the window) to logical pixels.
    glm::vec2 normalizedToLogical(glm::vec2 normalized) const { return normalized * logical_; }

    // The largest window of the reference aspect that fits `available`
    // (a display's usable area), never larger than the reference itself.
    static glm::ivec2 fitWindow(glm::ivec2 preferred, glm::ivec2 available);

private:
    glm::vec2 window_ = kReference;
    glm::vec2 drawable_ = kReference;
    glm::vec2 logical_ = kReference;
};

}  // namespace frontend
