/*
 * Runs a vertical tween measured from the height saved at creation, so repeated activations aim at
 * the same top.
 */
#include "physics/Lift.h"

#include "core/GameSound.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"

void Lift::onCreate() { _startPosition = transform().position(); }

void Lift::onStart() {
    if (Auto) Activate(-1);
}

void Lift::Activate(int num) {
    // Returning early also keeps the sound from playing again mid-run.
    if (_activated) return;
    _activated = true;
    GameSound::Play("Lift");
    engine::Engine::current()
        .tweens()
        .moveYTo(transform(), _startPosition.y + Height, Time)
        .setLoops(num, engine::LoopType::Yoyo)
        .onComplete([this] { _activated = false; });
}
