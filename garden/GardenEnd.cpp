/*
 * Fills in the end panel when a level is won and wires its Home button. The game-end signal leads
 * to OnGameEnd, which rates the score against the goal, raises the stored best for that day if it
 * was beaten, then writes the texts and pops the earned stars in. Both subscriptions last from
 * onEnable to onDisable.
 */
#include "garden/GardenEnd.h"

#include <algorithm>

#include "core/GameBase.h"
#include "core/GameMode.h"
#include "core/GameOptions.h"
#include "engine/platform/Services.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "garden/Garden.h"

namespace {

constexpr engine::Color kStarLit{1.0f, 0.78f, 0.16f, 1.0f};
constexpr engine::Color kStarDim{0.78f, 0.76f, 0.7f, 1.0f};
constexpr float kStarsAfter = 0.45f;  // the panel's fade, then the stars one by one

}  // namespace

int GardenEnd::StarsFor(int score, int goal) {
    // Without a goal a score of 0 would already reach 3 * goal, so the win alone counts. With a
    // goal of 20, a score of 39 earns one star, 40 two and 60 three.
    if (goal <= 0) return 1;
    if (score >= 3 * goal) return 3;
    if (score >= 2 * goal) return 2;
    return 1;
}

int GardenEnd::GoalSize(const Garden& garden) {
    const int all = garden.GetGoalForColor(GoalColor::All);
    if (all > 0) return all;
    int colours = 0;
    for (GoalColor c : {GoalColor::Blue, GoalColor::Yellow, GoalColor::Red}) colours += garden.GetGoalForColor(c);
    return colours;
}

void GardenEnd::onEnable() {
    _onGameEnd = GameBase::GameEnd.subscribe([this] { OnGameEnd(); });
    if (engine::Button* home = Home.get()) {
        _onHome = home->clicked.subscribe([] {
            engine::Engine& engine = engine::Engine::current();
            if (engine.hasScene(kModesScene)) engine.loadScene(kModesScene);
            GameBase::LightImpact();
        });
    }
}

void GardenEnd::onDisable() {
    _onGameEnd.reset();
    _onHome.reset();
}

void GardenEnd::OnGameEnd() {
    const Garden* garden = Garden::_instance.get();
    // An endless garden or a lost level leaves the texts and the stored best untouched.
    if (!garden || garden->EndlessMode || !GameBase::LevelSuccess()) return;
    const int level = GameOptions::Level();
    const int score = GameOptions::LevelScore();
    _earned = StarsFor(score, GoalSize(*garden));
    engine::KeyValueStore* store = engine::Engine::current().services().store;
    const std::string key = BestKey(level);
    // A negative stored value counts as 0, so only a score above 0 can become a new best.
    const int before = store && store->hasKey(key) ? std::max(0, store->getInt(key)) : 0;
    _best = std::max(before, score);
    if (store && score > before) store->setInt(key, score);

    // Levels count from 0: level 0 reads "DAY 1" here but is stored under "DayBest.0".
    if (engine::Text* day = Day.get()) day->setText("DAY " + std::to_string(level + 1));
    if (engine::Text* best = DayBest.get()) {
        best->setText("Best for this day: " + std::to_string(_best));
    }
    engine::TweenManager& tweens = engine::Engine::current().tweens();
    for (int i = 0; i < 3; ++i) {
        engine::Text* star = Stars[std::size_t(i)].get();
        if (!star) continue;
        const bool lit = i < _earned;
        star->setColor(lit ? kStarLit : kStarDim);
        if (!lit) continue;
        engine::Transform& t = star->transform();
        // Shrunk at once, so the star is hardly visible during its delay; the third one starts
        // after 0.45 + 0.4 = 0.85 seconds.
        t.setLocalScale(glm::vec3(0.01f));
        tweens.scaleTo(t, glm::vec3(1.0f), 0.45f).setDelay(kStarsAfter + 0.2f * float(i)).setEase(engine::Ease::OutBack);
    }
}
