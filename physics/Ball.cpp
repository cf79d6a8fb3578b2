/*
 * Moves a ball in two layers: the object itself travels from cell to cell, while its child model
 * bounces or arcs in local height. A hop starts in the fixed update, sets `_busy` and launches one
 * tween per layer; FinishMove ends the travel and MoveBallUp's tween returns to the idle bounce
 * through Jump. The two finish separately, the travel after 0.8 and the arc after 1.0, so a new
 * hop may cut the arc short.
 */
#include "physics/Ball.h"

#include "core/GameSound.h"
#include "core/GameBase.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"

namespace {

engine::TweenManager& Tweens() { return engine::Engine::current().tweens(); }

constexpr float kDeadZone = 0.2f;

}  // namespace

void Ball::onCreate() {
    _targetGroup = object().scene().findComponent<engine::CameraTargetGroup>();
    if (engine::CameraTargetGroup* group = _targetGroup.get()) {
        const int member = group->findMember(object());
        if (member >= 0) {
            // Keeps the group's own radius so that OnGameStart can put it back once the preview is
            // over.
            _startRadius = group->members()[std::size_t(member)].radius;
            group->members()[std::size_t(member)].radius = PreviewRadius;
        }
    }
    _rigidbody = getComponent<engine::Rigidbody>();
    if (engine::ParticleSystem* fx = FX.get()) fx->object().setActive(false);
    _onGameStart = GameBase::GameStart.subscribe([this] { OnGameStart(); });
}

void Ball::onStart() { Jump(); }

void Ball::RestartFX() {
    if (engine::ParticleSystem* fx = FX.get()) {
        fx->object().setActive(false);
        fx->object().setActive(true);
    }
}

void Ball::Jump() {
    // Restarts the count with the model on the ground, so the odd values of `_jump` fall on
    // landings: 0 is the first rise, 1 the first fall.
    _jump = 0;
    RestartFX();
    engine::Object* model = Model.get();
    if (!model) return;
    Tweens()
        .localMoveYTo(model->transform(), Height, 0.8f)
        .setEase(engine::Ease::OutQuart)
        .setLoops(-1, engine::LoopType::Yoyo)
        .setId(*model)
        .onStepComplete([this] {
            // Every second loop ends on the ground: the effect marks the landing.
            if (_jump % 2 == 1) RestartFX();
            ++_jump;
        });
}

void Ball::onFixedUpdate() {
    // A finished level holds the ball where it ended: on the goal it stays on the goal.
    if (_busy || GameBase::LevelFinished()) return;
    const engine::DirectionInput& stick = engine::Input::direction();
    if (!stick.pressed) return;
    glm::vec3 direction, step;
    // Both axes must pass the dead zone, so a straight push such as (0, 1) moves nothing.
    if (stick.y > kDeadZone && stick.x < -kDeadZone) {
        direction = {0, 0, 1};
        step = {0, _move, _move};
    } else if (stick.y > kDeadZone && stick.x > kDeadZone) {
        direction = {1, 0, 0};
        step = {_move, _move, 0};
    } else if (stick.y < -kDeadZone && stick.x > kDeadZone) {
        direction = {0, 0, -1};
        step = {0, 0, -_move};
    } else if (stick.y < -kDeadZone && stick.x < -kDeadZone) {
        direction = {-1, 0, 0};
        step = {-_move, 0, 0};
    } else {
        return;
    }
    engine::Object* model = Model.get();
    const glm::vec3 from = model ? model->transform().position() : transform().position();
    // The ray leaves the bouncing model, so a low wall only blocks while the model is low.
    if (engine::raycast({from, direction}, _hit, 1.0f)) return;
    engine::Rigidbody* body = _rigidbody.get();
    // While kinematic, the body is not pulled by gravity against the path tween; FinishMove hands
    // it back to physics.
    if (body) body->setIsKinematic(true);
    _busy = true;
    ++_hops;
    // The pitch cycles over four hops: 1.06, 1.12, 1.18, then 1.0.
    GameSound::Play("Hop", 1.0f + 0.06f * float(_hops % 4));
    MoveBallUp();
    const glm::vec3 start = transform().position();
    Tweens()
        .pathTo(transform(), {start + step}, 0.8f, 10)
        .setEase(engine::Ease::OutQuart)
        .onComplete([this] { FinishMove(); });
}

void Ball::MoveBallUp() {
    engine::Object* model = Model.get();
    if (engine::ParticleSystem* fx = FX.get()) fx->object().setActive(false);
    if (!model) return;
    // The endless bounce drives the same local height, so it has to end before the arc begins.
    // With the default Height of 1.5 the arc peaks at 2.4.
    Tweens().kill(*model);
    Tweens().killTarget(*model);
    Tweens()
        .localPathTo(model->transform(), {{0.0f, 1.6f * Height, 0.0f}, {0.0f, 0.0f, 0.0f}}, 1.0f, 10)
        .onComplete([this] { Jump(); });
}

void Ball::FinishMove() {
    GameSound::Play("Land");
    if (engine::Rigidbody* body = _rigidbody.get()) body->setIsKinematic(false);
    // Only now can the fixed update accept another push.
    _busy = false;
}

void Ball::OnGameStart() {
    // The radius is restored once; later game starts are ignored.
    _onGameStart.reset();
    if (engine::CameraTargetGroup* group = _targetGroup.get()) {
        const int member = group->findMember(object());
        if (member >= 0) group->members()[std::size_t(member)].radius = _startRadius;
    }
}
