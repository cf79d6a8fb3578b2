/*
 * Holds the follow offset and refuses a non-finite one, so the last good value stays in use.
 */
#include "engine/camera/CameraFollow.h"

#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"

namespace engine {

void CameraFollow::setFollowOffset(const glm::vec3& offset) {
    if (!isFinite(offset)) {
        logError("CameraFollow::setFollowOffset: refused a non-finite offset on \"" + object().name() + "\"");
        return;
    }
    followOffset_ = offset;
}

}  // namespace engine
