/*
 * Shows what is left of one colour's goal, fed by the garden's running total of popped crops. The
 * child objects are looked up on creation and the goal is read at start. Each finish-check signal
 * then either counts the label down or, once the goal is reached, schedules the check mark.
 * _lastCheck holds the total already dealt with, and _busy blocks further checks until the pending
 * change is done.
 */
#include "garden/UIGoalCounter.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/tween/TweenManager.h"
#include "core/GameOptions.h"
#include "garden/Garden.h"

void UIGoalCounter::onCreate() {
    if (engine::Transform* count = transform().findChild("Count")) _text = count->object().getComponent<engine::Text>();
    // Without a usable "Count" child, a Text found among the children takes its place.
    if (!_text) _text = object().getComponentInChildren<engine::Text>(true);
    if (engine::Transform* image = transform().findChild("Image")) _image = image->object().getComponent<engine::Image>();
    if (engine::Transform* check = transform().findChild("Check")) _check = &check->object();
    if (engine::Object* check = _check.get()) check->setActive(false);
    if (engine::Transform* image = transform().findChild("Image")) {
        if (engine::Transform* mark = image->findChild("Mark")) _mark = &mark->object();
    }
}

void UIGoalCounter::onUpdate() {
    engine::Object* mark = _mark.get();
    // Compared every frame, so a change of the option shows at once, while setActive is called
    // only on a real difference.
    if (mark && mark->activeSelf() != GameOptions::Shapes()) mark->setActive(GameOptions::Shapes());
}

void UIGoalCounter::onEnable() { _onCheck = Garden::OnFinishStartCheck.subscribe([this] { OnCheck(); }); }

void UIGoalCounter::onDisable() { _onCheck.reset(); }

void UIGoalCounter::onStart() {
    const Garden* garden = Garden::_instance.get();
    // Without a garden the goal is 0, which hides the counter just like a colour that is not asked
    // for.
    _goal = garden ? garden->GetGoalForColor(Color) : 0;
    // Not a goal of this level: hidden, and (disabled) no longer listening.
    if (_goal <= 0) object().setActive(false);
    if (engine::Text* text = _text.get()) text->setText(std::to_string(_goal));
    if (engine::Text* caption = Caption.get()) {
        const bool firstDay = GameOptions::Level() == 0 && _goal > 0;
        caption->object().setActive(firstDay);
        caption->setText("Grow " + std::to_string(_goal) + " crops");
    }
}

bool UIGoalCounter::Checked() const {
    const engine::Object* check = _check.get();
    return check && check->activeSelf();
}

void UIGoalCounter::OnCheck() {
    if (_busy) return;
    // The garden gives a total, not the gain of one move, so _lastCheck decides whether there is
    // anything new.
    const Garden* garden = Garden::_instance.get();
    const int matched = garden ? garden->GetColorPopNum(Color) : 0;
    if (_lastCheck >= matched) return;
    if (matched < _goal) {
        _busy = true;
        engine::Handle<engine::Text> text = _text;
        const int goal = _goal;
        engine::Engine::current()
            .tweens()
            .value(
                _lastCheck, matched, 1.0f,
                [text, goal](int x) {
                    // The tween runs over matched crops and the label shows the rest: with a goal
                    // of 10 and a total going from 3 to 7, it counts from 7 down to 3.
                    if (engine::Text* t = text.get()) t->setText(std::to_string(goal - x));
                },
                object().handle())
            .setDelay(kVisibleDelay)
            .onComplete([this, matched] {
                _lastCheck = matched;
                _busy = false;
            });
        return;
    }
    // Nothing is counted down here, since the label is about to be hidden, so the total can be
    // stored at once. _busy holds until ShowChecked runs.
    _lastCheck = matched;
    _busy = true;
    invoke("ShowChecked", kVisibleDelay, [this] { ShowChecked(); });
}

void UIGoalCounter::ShowChecked() {
    _busy = false;
    if (engine::Object* check = _check.get()) check->setActive(true);
    if (engine::Text* text = _text.get()) text->object().setActive(false);
    if (engine::Text* caption = Caption.get()) caption->object().setActive(false);
}
