/*
 * Turns a dial by one face per tap. Selected and Turns change as the turn starts, so readers such
 * as CylinderCheck see the new face before the dial has come to rest. Taps during a turn are
 * ignored and not counted.
 */
#include "minipuzzles/Cylinder.h"

#include <string>

#include "core/GameSound.h"
#include "engine/input/Selectable.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/tween/TweenManager.h"

void Cylinder::onCreate() {
    auto& selectable = object().addComponent<engine::Selectable>();
    selectable.deselectOnUp = true;
    _selectable = &selectable;
    _onSelect = selectable.selected.subscribe([this](const engine::Finger& finger) { OnSelect(finger); });
}

void Cylinder::OnSelect(const engine::Finger& /*finger*/) {
    if (_busy) return;
    _busy = true;
    ++Turns;
    ++Selected;
    // Wraps past the last face: with six sides, 5 goes to 0. An empty list is left out because a
    // remainder by zero is undefined.
    if (!CylinderSides.empty()) Selected %= static_cast<int>(CylinderSides.size());
    engine::Handle<Cylinder> self(this);
    engine::Engine::current()
        .tweens()
        .rotateBy(transform(), {-Angle, 0.0f, 0.0f}, kTurnSeconds, engine::Space::World)
        .setEase(engine::Ease::OutBack)
        .onComplete([self] {
            Cylinder* dial = self.get();
            if (!dial) return;
            engine::logInfo("Selected: " + std::to_string(dial->Selected));
            GameSound::Play("DialClick", 0.94f + 0.03f * float(dial->Selected));
            dial->_busy = false;
        });
}
