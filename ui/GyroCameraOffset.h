#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class CameraFollow;
class VirtualCamera;
}  // namespace engine

// Tilts the virtual camera on its object with the device's gyroscope: the
// rotation rate moves an offset (limited to +-Power on x and y) that the
// rig's follow offset eases toward. Without a gyroscope the offset stays zero.
class GyroCameraOffset : public engine::Component {
public:
    float Power = 2.0f;
    float Speed = 1.0f;

    // A device attitude (x, y, z, w) in the engine's handedness: (x, y, -z, -w).
    static glm::quat GyroToOrvo(const glm::quat& q);

    const glm::vec3& GyroOffset() const { return _gyroOffset; }

protected:
    void onCreate() override;
    void onLateUpdate() override;

private:
    engine::Handle<engine::VirtualCamera> _camera;
    engine::Handle<engine::CameraFollow> _follow;
    glm::vec3 _baseOffset{0.0f};
    glm::vec3 _gyroOffset{0.0f};
    bool _loggedIdle = false;
};
