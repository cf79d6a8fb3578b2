/*
 * Runs a level from first input to end panel. onUpdate starts it, then checks the player for a
 * fall or the goal; AddMove, Win and Lose can also be called from outside, and each does nothing
 * once the level has finished. The result goes through GameBase, whose end signal brings in
 * ShowEnd to work out coins, stars and the best figure.
 */
#include "physics/PhysicsLevel.h"

#include <algorithm>
#include <cmath>

#include "core/GameBase.h"
#include "engine/input/Input.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UIHitTest.h"
#include "physics/Ball.h"
#include "physics/Coin.h"
#include "ui/UICanvas.h"
#include "ui/UIEndPanel.h"

namespace {

float PlaySeconds() {
    const UICanvas* canvas = UICanvas::_instance.get();
    return canvas ? canvas->Seconds : 0.0f;
}

}  // namespace

void PhysicsLevel::onCreate() {
    // However the level ends (here, or the jumper at the finish or falling), the panel follows.
    _onEnd = GameBase::GameEnd.subscribe([this] { ShowEnd(GameBase::LevelSuccess()); });
}

void PhysicsLevel::onStart() { _coins = int(object().scene().findComponents<Coin>().size()); }

void PhysicsLevel::onEnable() {
    if (StartOnTouch) {
        _onTouch = engine::Engine::current().touch().fingerWentDown.subscribe([this](const engine::Finger& f) {
            // A tap on the interface (the pause corner) starts nothing.
            if (!engine::UIHitTest::topmostButton(engine::Engine::current(), f.screenPosition)) _touched = true;
        });
    }
}

bool PhysicsLevel::GoalReached() const {
    const engine::Object* player = Player.get();
    const engine::Object* goal = Goal.get();
    if (!player || !goal || !GoalOpen) return false;
    if (const Ball* ball = player->getComponent<Ball>(); ball && ball->Busy()) return false;
    const engine::Collider* box = goal->getComponent<engine::Collider>();
    if (!box) return false;
    engine::Bounds b = box->bounds();
    // Centre and half-height grow together, so the bottom stays and the top rises by one: a box
    // from y 0 to 1 becomes 0 to 2.
    b.center.y += 0.5f;
    b.extents.y += 0.5f;
    return b.contains(player->transform().position());
}

void PhysicsLevel::AddMove() {
    if (GameBase::LevelFinished()) return;
    GameBase::StartGame();
    ++_moves;
}

void PhysicsLevel::Win() {
    if (GameBase::LevelFinished()) return;
    GameBase::StartGame();
    // A time of 12.3 seconds is passed on as 13; ShowEnd rates the unrounded time.
    GameBase::EndGame(true, Measure == SceneRecord::Measure::Moves ? _moves : int(std::ceil(PlaySeconds())));
}

void PhysicsLevel::Lose() {
    if (GameBase::LevelFinished()) return;
    GameBase::EndGame(false, 0);
}

void PhysicsLevel::onUpdate() {
    if (!GameBase::LevelStarted() && !GameBase::LevelFinished() &&
        (engine::Input::direction().pressed || _touched)) {
        GameBase::StartGame();
    }
    // Cleared every frame, so a touch counts for the one update after it and cannot start a level
    // later.
    _touched = false;
    const engine::Object* player = Player.get();
    if (!player || GameBase::LevelFinished()) return;
    // The fall is tested first, so a player below the limit loses even inside the goal.
    if (player->transform().position().y < FallHeight) Lose();
    else if (GoalReached()) Win();
}

void PhysicsLevel::ShowEnd(bool won) {
    UIEndPanel::Result result;
    result.Won = won;
    const bool timed = Measure == SceneRecord::Measure::Seconds;
    if (timed) result.Seconds = PlaySeconds();
    else result.Moves = _moves;
    if (_coins > 0) {
        // A taken coin leaves the scene once it has shrunk away: count those still waiting.
        const auto left = object().scene().findComponents<Coin>();
        result.ScoreOf = _coins;
        // With 5 coins at the start and 2 untaken, the score is 3; a taken coin still shrinking
        // counts as collected.
        result.Score = _coins - int(std::count_if(left.begin(), left.end(), [](const Coin* c) { return !c->Taken(); }));
    }
    const std::string scene = object().scene().name();
    if (won) {
        const float figure = timed ? result.Seconds : float(_moves);
        result.Stars = SceneRecord::StarsFor(figure, ThreeStars, TwoStars);
        if (result.Score >= 0 && result.Score < result.ScoreOf) result.Stars = std::min(result.Stars, 2);
        result.NewBest = SceneRecord::Record(scene, Measure, figure, result.Stars);
    }
    // Read after a win is recorded, so the panel can show a best set just now.
    if (const auto best = SceneRecord::Get(scene)) result.Best = SceneRecord::StoredText(Measure, best->Value);
    // The result is captured by copy, as this local is gone when the delayed call runs.
    invoke("EndPanel", kPanelDelay, [result] {
        if (UIEndPanel* panel = UIEndPanel::Current()) panel->Show(result);
    });
}
