#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Sequence.h"

namespace engine {
class AudioSource;
class CameraTargetGroup;
class Rigidbody;
}  // namespace engine

// The jumper: it bounces by itself on every surface tagged "Wall" that it
// meets from above, is steered sideways by the direction stick, and drags a
// smoothed camera point along under it. Falling below y = -10 fails the
// level; entering the "Finish" trigger wins it with the canvas timer's
// seconds, rounded up, as the score.
class Jumper : public engine::Component {
public:
    float PreviewRadius = 8.0f;
    float Jump = 6.0f;
    float Move = 1.0f;
    float Stop = 0.3f;
    engine::Handle<engine::Object> Target;
    engine::Handle<engine::Object> Container;
    engine::Handle<engine::Object> Model;

    void TryJump(const engine::Collision& collision);
    void AutoZoom();

    int Bounces() const { return _bounces; }

protected:
    void onCreate() override;
    void onFixedUpdate() override;
    void onLateUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override { TryJump(collision); }
    void onCollisionStay(const engine::Collision& collision) override { TryJump(collision); }
    void onTriggerEnter(engine::Collider& other) override;

private:
    void Steer(float dt);
    void FollowCamera(float dt);

    engine::Handle<engine::Rigidbody> _rb;
    engine::Handle<engine::CameraTargetGroup> _targetGroup;
    engine::RaycastHit _hit;
    engine::Sequence _sequence;
    float _startRadius = 0.0f;
    engine::Handle<engine::AudioSource> _audio;
    bool _zoomed = false;
    int _bounces = 0;
};
