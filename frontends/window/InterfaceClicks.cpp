/*
 * Remembers per finger id which button a touch began on, and clicks it if the same button is
 * topmost where that finger lifts; the two subscriptions share the map.
 */
#include "frontends/window/InterfaceClicks.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/TouchInput.h"
#include "engine/UIHitTest.h"

namespace frontend {

InterfaceClicks::InterfaceClicks(engine::Engine& engine) : engine_(engine) {
    down_ = engine_.touch().fingerWentDown.subscribe([this](const engine::Finger& f) {
        if (engine::Button* b = engine::UIHitTest::topmostButton(engine_, f.screenPosition)) pressed_[f.id] = b;
    });
    up_ = engine_.touch().fingerWentUp.subscribe([this](const engine::Finger& f) {
        auto it = pressed_.find(f.id);
        if (it == pressed_.end()) return;
        engine::Handle<engine::Button> pressed = it->second;
        // Forgotten before click() runs, so each press yields at most one click attempt.
        pressed_.erase(it);
        engine::Button* button = pressed.get();
        if (button && engine::UIHitTest::topmostButton(engine_, f.screenPosition) == button && button->click()) ++clicks_;
    });
}

}  // namespace frontend
