/*
 * Refuses unusable screen sizes, leaving the stored one as it was, and derives the uniform scale
 * that fits the reference area to a screen.
 */
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Log.h"

namespace engine {

void Screen::setSize(glm::vec2 pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y) || pixels.x < 1.0f || pixels.y < 1.0f) {
        logError("Screen::setSize: refused size " + std::to_string(pixels.x) + " x " + std::to_string(pixels.y) +
                 " (both sides must be at least one pixel)");
        return;
    }
    size_ = pixels;
}

// On a 1920 x 1080 screen the reference turns to 1280 x 720 and both ratios give 1.5; a square
// screen keeps it upright.
float Screen::pixelsPerReferencePixel(glm::vec2 screen, glm::vec2 reference) {
    const glm::vec2 turned = screen.x > screen.y ? glm::vec2(reference.y, reference.x) : reference;
    return std::min(screen.x / turned.x, screen.y / turned.y);
}

}  // namespace engine
