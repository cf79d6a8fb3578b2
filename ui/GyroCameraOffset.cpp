/*
 * Integrates the gyroscope's rotation rate into a limited offset and eases the camera rig's follow
 * offset toward it in late update. The camera and rig are looked up once at creation; without
 * either, updates do nothing.
 */
#include "ui/GyroCameraOffset.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/camera/CameraFollow.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Gyroscope.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

namespace {

std::string VectorText(const glm::vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
    return text;
}

}  // namespace

// glm's constructor takes w first, so the arguments read w, x, y, z.
glm::quat GyroCameraOffset::GyroToOrvo(const glm::quat& q) { return glm::quat(-q.w, q.x, q.y, -q.z); }

void GyroCameraOffset::onCreate() {
    _gyroOffset = glm::vec3(0.0f);
    if (auto* camera = getComponent<engine::VirtualCamera>()) {
        _camera = camera;
        if (engine::CameraFollow* follow = camera->follow()) {
            _follow = follow;
            // The target is built from this saved offset, not the current one, so the tilt cannot
            // add up over frames.
            _baseOffset = follow->followOffset();
        }
    }
    engine::Gyroscope::instance().setEnabled(true);
}

void GyroCameraOffset::onLateUpdate() {
    engine::CameraFollow* follow = _follow.get();
    if (!_camera.get() || !follow) return;
    const engine::Gyroscope& gyro = engine::Gyroscope::instance();
    const float dt = engine::Engine::current().time().deltaTime;
    const glm::vec3 r = gyro.rotationRateUnbiased() * Speed * dt;
    // The axes cross over: turning about y shifts the offset along x, and turning about x shifts
    // it along y.
    _gyroOffset.x = std::clamp(_gyroOffset.x + r.y, -Power, Power);
    _gyroOffset.y = std::clamp(_gyroOffset.y + r.x, -Power, Power);
    // Without a sensor the offset can only read zero: one line says so
    // instead of sixty a second.
    if (gyro.hasDevice() || !_loggedIdle) {
        engine::logInfo("<color=#FF0000>[rotation]</color> " + VectorText(_gyroOffset));
        _loggedIdle = !gyro.hasDevice();
    }
    // Capped at 1 so that a long frame lands on the target instead of overshooting it.
    const float t = std::clamp(Speed * dt, 0.0f, 1.0f);
    follow->setFollowOffset(glm::mix(follow->followOffset(), _baseOffset + _gyroOffset, t));
}
