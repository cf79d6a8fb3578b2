/*
 * Wobbles the main camera: Shake sets strength, length and age, and onLateUpdate plays them out.
 */
#include "garden/CameraShake.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/scene/Engine.h"

void CameraShake::Shake(float strength, float seconds) {
    engine::Camera* camera = engine::Camera::main();
    CameraShake* shake = camera ? camera->getComponent<CameraShake>() : nullptr;
    if (!shake || seconds <= 0.0f) return;
    // Strength left, fading linearly: 0.4 over 0.5 s leaves 0.2 after 0.25 s, so a new 0.1 is
    // dropped and a 0.3 takes over.
    const float left = shake->_seconds > 0.0f ? shake->_strength * (1.0f - shake->_age / shake->_seconds) : 0.0f;
    if (left > strength) return;
    shake->_strength = strength;
    shake->_seconds = seconds;
    shake->_age = 0.0f;
}

void CameraShake::onLateUpdate() {
    if (_age >= _seconds) return;
    _age += engine::Engine::current().time().deltaTime;
    // The last step can carry the age past the end; unclamped, the squared fall would turn
    // positive again.
    const float fall = std::max(0.0f, 1.0f - _age / _seconds);
    const float t = _age * 6.2831853f;
    const glm::vec3 wobble{std::sin(t * 23.0f) + 0.5f * std::sin(t * 37.0f), 0.6f * std::sin(t * 29.0f + 1.3f),
                           0.5f * std::sin(t * 19.0f + 0.7f)};
    transform().setPosition(transform().position() + wobble * (_strength * fall * fall));
}
