/*
 * Runs a pause, turn, pause tween sequence, started by hand or at start-up with a loop count of
 * -1.
 */
#include "physics/Rotator.h"

#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"

void Rotator::onStart() {
    if (Auto) Activate(-1);
}

void Rotator::Activate(int num) {
    // Ignores calls until the running sequence completes, so turns never stack.
    if (_activated) return;
    _activated = true;
    engine::TweenManager& tweens = engine::Engine::current().tweens();
    tweens.sequence()
        .appendInterval(PauseBegin)
        .append(tweens.rotateBy(transform(), Rotate, Time, engine::Space::World))
        .appendInterval(PauseEnd)
        .setLoops(num, engine::LoopType::Yoyo)
        .onComplete([this] { _activated = false; });
}
