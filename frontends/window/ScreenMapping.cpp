/*
 * Holds the sizes that relate a window to its framebuffer and shrinks a wanted window to fit a
 * display.
 */
#include "frontends/window/ScreenMapping.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace frontend {

// At least 1 per axis, so pixelRatio() never divides by zero.
ScreenMapping::ScreenMapping(glm::vec2 windowSize, glm::vec2 drawableSize)
    : window_(glm::max(windowSize, glm::vec2(1.0f))), drawable_(glm::max(drawableSize, glm::vec2(1.0f))) {}

glm::ivec2 ScreenMapping::fitWindow(glm::ivec2 preferred, glm::ivec2 available) {
    if (available.x <= 0 || available.y <= 0) return preferred;
    // 720 x 1280 in 1920 x 1040 gives 0.8125, so 585 x 1040.
    double scale = std::min({1.0, static_cast<double>(available.x) / preferred.x,
                             static_cast<double>(available.y) / preferred.y});
    return {std::max(1, static_cast<int>(std::floor(preferred.x * scale))),
            std::max(1, static_cast<int>(std::floor(preferred.y * scale)))};
}

}  // namespace frontend
