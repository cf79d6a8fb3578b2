#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

// Keeps a virtual camera at an offset from what it frames. Sits on the
// virtual camera's object; code may read and write the offset at any time
// (mirroring a level negates it, the gyroscope tilt eases it).
class CameraFollow : public Component {
public:
    const glm::vec3& followOffset() const { return followOffset_; }
    void setFollowOffset(const glm::vec3& offset);

private:
    glm::vec3 followOffset_{0.0f, 10.0f, -10.0f};
};

}  // namespace engine
