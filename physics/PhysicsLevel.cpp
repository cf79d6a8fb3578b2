#include "physics/PhysicsLevel.h"

#include <cmath>

#include "core/GameBase.h"
#include "engine/input/Input.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "physics/Ball.h"
#include "ui/UICanvas.h"

void PhysicsLevel::onEnable() {
    if (StartOnTouch) {
        _onTouch = engine::Engine::current().touch().fingerWentDown.subscribe([this](const engine::Finger&) { _touched = true; });
    }
}

bool PhysicsLevel::GoalReached() const {
    const engine::Object* player = Player.get();
    const engine::Object* goal = Goal.get();
    if (!player || !goal) return false;
    if (const Ball* ball = player->getComponent<Ball>(); ball && ball->Busy()) return false;
    const engine::Collider* box = goal->getComponent<engine::Collider>();
    if (!box) return false;
    engine::Bounds b = box->bounds();
    b.center.y += 0.5f;
    b.extents.y += 0.5f;
    return b.contains(player->transform().position());
}

void PhysicsLevel::onUpdate() {
    if (!GameBase::LevelStarted() && !GameBase::LevelFinished() &&
        (engine::Input::direction().pressed || _touched)) {
        GameBase::StartGame();
    }
    _touched = false;
    const engine::Object* player = Player.get();
    if (!player || GameBase::LevelFinished()) return;
    if (player->transform().position().y < FallHeight) {
        GameBase::EndGame(false, 0);
    } else if (GoalReached()) {
        const UICanvas* canvas = UICanvas::_instance.get();
        GameBase::EndGame(true, static_cast<int>(std::ceil(canvas ? canvas->Seconds : 0.0f)));
    }
}
