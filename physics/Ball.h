#pragma once

#include <cstdint>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class CameraTargetGroup;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

// The hopping ball: it bounces in place all the time, and a diagonal push of
// the direction stick hops it one step along a world axis (forward and right
// climb a step, back and left stay level and let it drop), unless a wall
// stands within a unit of the bouncing model in that direction.
class Ball : public engine::Component {
public:
    engine::Handle<engine::ParticleSystem> FX;  // landing effect, restarted by switching its object off and on
    engine::Handle<engine::Object> Model;
    float PreviewRadius = 8.0f;
    float Height = 1.5f;

    void Jump();
    void MoveBallUp();
    void FinishMove();
    void OnGameStart();

    bool Busy() const { return _busy; }
    int Hops() const { return _hops; }

protected:
    void onCreate() override;
    void onStart() override;
    void onFixedUpdate() override;

private:
    void RestartFX();

    engine::RaycastHit _hit;
    engine::Handle<engine::CameraTargetGroup> _targetGroup;
    float _startRadius = 0.0f;
    bool _busy = false;
    float _move = 1.0f;
    engine::Handle<engine::Rigidbody> _rigidbody;
    std::int32_t _jump = 0;
    int _hops = 0;
    engine::Subscription _onGameStart;
};
