/*
 * Replaces one point of an existing line; the list never grows here, so setPoints() or
 * setPointCount() has to make room first.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/scene/Log.h"

namespace engine {

void LineRenderer::setPoint(std::size_t index, const glm::vec3& point) {
    if (index >= points_.size()) {
        logError("LineRenderer::setPoint: index " + std::to_string(index) + " is outside the " +
                 std::to_string(points_.size()) + " points of \"" + object().name() + "\"");
        return;
    }
    points_[index] = point;
}

}  // namespace engine
