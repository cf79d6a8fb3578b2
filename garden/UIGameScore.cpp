/*
 * Keeps the score labels in step with GameOptions. Enabling writes the current values at once and
 * subscribes to the garden's check signal; each check may then start a one-second count from
 * _lastCheck to the new score. Disabling ends the subscription.
 */
#include "garden/UIGameScore.h"

#include <string>

#include "core/GameOptions.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "engine/tween/TweenManager.h"
#include "garden/Garden.h"

void UIGameScore::onEnable() {
    if (engine::Text* label = Label.get()) label->setText("Score: " + std::to_string(GameOptions::LevelScore()));
    if (engine::Text* best = Best.get()) {
        best->setText("Best: " + std::to_string(GameOptions::BestScore()));
        best->object().setActive(GameOptions::BestScore() > 0);
    }
    _onCheck = Garden::OnFinishStartCheck.subscribe([this] { OnCheck(); });
}

void UIGameScore::onDisable() { _onCheck.reset(); }

void UIGameScore::onStart() { _lastCheck = 0; }

void UIGameScore::OnCheck() {
    // A check during a count is dropped; the next one after it starts from the value that count
    // reached and takes in the whole difference.
    if (_busy) return;
    const int target = GameOptions::LevelScore();
    if (_lastCheck >= target) return;
    _busy = true;
    engine::Handle<engine::Text> label = Label;
    engine::Engine::current()
        .tweens()
        .value(
            _lastCheck, target, 1.0f,
            [label](int value) {
                if (engine::Text* l = label.get()) l->setText("Score: " + std::to_string(value));
            },
            object().handle())
        .onComplete([this, target] {
            _lastCheck = target;
            _busy = false;
        });
}
