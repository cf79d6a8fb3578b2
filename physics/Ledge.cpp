/*
 * Tweens between the position saved at creation and Move away from it, so repeated runs don't
 * drift.
 */
#include "physics/Ledge.h"

#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"

void Ledge::onCreate() { _startPosition = transform().position(); }

void Ledge::onStart() {
    if (Auto) Activate(-1);
}

void Ledge::Activate(int num) {
    // A call during a run is ignored; the flag clears when the whole sequence completes.
    if (_activated) return;
    _activated = true;
    engine::TweenManager& tweens = engine::Engine::current().tweens();
    tweens.sequence()
        .appendInterval(PauseBegin)
        .append(tweens.moveTo(transform(), _startPosition + Move, Time))
        .appendInterval(PauseEnd)
        .setLoops(num, engine::LoopType::Yoyo)
        .onComplete([this] { _activated = false; });
}
