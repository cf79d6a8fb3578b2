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

    // Reference pixels: the screen scaled uniformly so that the reference area,
    // turned to the screen's way round, just fits it (720 x 1280 upright,
    // 1280 x 720 on its side); a screen of another shape gains reference pixels
    // along its longer way. Scripts and tests speak in these at every window
    // size, so a position read from one window taps the same thing in another.
    // The same rule scales a FitTurnedReference canvas, for its own reference.
    static float pixelsPerReferencePixel(glm::vec2 screen = size_, glm::vec2 reference = kReferenceScreen);
    static glm::vec2 toReference(glm::vec2 screenPixels) { return screenPixels / pixelsPerReferencePixel(); }
    static glm::vec2 fromReference(glm::vec2 referencePixels) { return referencePixels * pixelsPerReferencePixel(); }

private:
    static inline glm::vec2 size_ = kReferenceScreen;
};

}  // namespace engine
