#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The reference portrait screen the interface and the camera framing are laid out for.
inline constexpr glm::vec2 kReferenceScreen{720.0f, 1280.0f};

// The size of the screen (window) in pixels. Front-ends set it when the window
// opens or resizes; headless runs and tests keep the reference size.
class Screen {
public:
    static glm::vec2 size() { return size_; }
    static float width() { return size_.x; }
    static float height() { return size_.y; }
    // Sizes below one pixel are refused (logged) so nothing divides by zero.
    static void setSize(glm::vec2 pixels);
    static void reset() { size_ = kReferenceScreen; }

    // Reference pixels: the screen scaled uniformly so that the reference area
    // just fits it, as a FitReference canvas is; a screen wider than the
    // reference shape gains reference pixels at the sides, a taller one at top
    // and bottom. Scripts and tests speak in these at every window size, so a
    // position read from one window taps the same thing in another.
    static float pixelsPerReferencePixel(glm::vec2 screen = size_);
    static glm::vec2 toReference(glm::vec2 screenPixels) { return screenPixels / pixelsPerReferencePixel(); }
    static glm::vec2 fromReference(glm::vec2 referencePixels) { return referencePixels * pixelsPerReferencePixel(); }

private:
    static inline glm::vec2 size_ = kReferenceScreen;
};

}  // namespace engine
