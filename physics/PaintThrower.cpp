/*
 * Turns one finger's drag into a ballistic throw. Touch signals, subscribed while the component is
 * enabled, drive it: the finger that goes down is claimed, its moves recompute the launch
 * velocity, and its lift spawns the ball. The per-frame preview reads the same position and
 * velocity that the ball is given.
 */
#include "physics/PaintThrower.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/input/TouchInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UIHitTest.h"
#include "engine/scene/Resources.h"
#include "physics/BallisticTrajectoryRenderer.h"

void PaintThrower::onEnable() {
    engine::TouchInput& touch = engine::Engine::current().touch();
    _down = touch.fingerWentDown.subscribe([this](const engine::Finger& f) {
        if (_finger >= 0) return;
        if (engine::Engine::current().time().stopped()) return;  // paused: touches are the menu's
        // A finger on an interface button is the button's.
        if (engine::UIHitTest::topmostButton(engine::Engine::current(), f.screenPosition)) return;
        _finger = f.id;
        _from = f.screenPosition;
        Aim(f);
    });
    _move = touch.fingerMoved.subscribe([this](const engine::Finger& f) {
        if (f.id == _finger) Aim(f);
    });
    _up = touch.fingerWentUp.subscribe([this](const engine::Finger& f) {
        if (f.id != _finger) return;
        // Cleared before the throw, so Aiming() is false and onUpdate does not redraw the preview
        // that Throw clears.
        _finger = -1;
        Throw();
    });
}

void PaintThrower::onDisable() {
    _down.reset();
    _move.reset();
    _up.reset();
    // A drag cut off here throws nothing. A kept id would make the next finger down be refused, as
    // the old one's lift is no longer heard.
    _finger = -1;
}

void PaintThrower::Aim(const engine::Finger& finger) {
    const glm::vec2 drag = finger.screenPosition - _from;
    const float pixels = glm::length(drag);
    // A drag too short to show a direction throws straight ahead.
    const glm::vec3 ground = pixels > 1.0f ? glm::vec3(drag.x, 0.0f, -drag.y) / pixels : glm::vec3(0.0f, 0.0f, 1.0f);
    const float speed = std::clamp(pixels / PixelsPerSpeed, MinSpeed, MaxSpeed);
    // The 0.8 and 0.6 parts keep the total at the chosen speed: a 200 pixel drag at 40 per unit
    // gives 5, thus 4 along the ground and 3 up.
    _velocity = ground * (speed * 0.8f) + glm::vec3(0.0f, speed * 0.6f, 0.0f);
}

void PaintThrower::onUpdate() {
    BallisticTrajectoryRenderer* preview = Trajectory.get();
    if (!preview) return;
    if (Aiming()) {
        preview->SetBallisticValues(transform().position(), _velocity);
        preview->DrawTrajectory();
    }
}

void PaintThrower::Throw() {
    if (BallisticTrajectoryRenderer* preview = Trajectory.get()) preview->ClearTrajectory();
    if (!BallPrefab) return;
    const glm::vec3 start = transform().position();
    const glm::vec3 velocity = _velocity;
    engine::Object& ball = engine::instantiate(*BallPrefab, [&](engine::Object& o) { o.transform().setPosition(start); });
    if (auto* body = ball.getComponent<engine::Rigidbody>()) body->setVelocity(velocity);
    ++_throws;
}
