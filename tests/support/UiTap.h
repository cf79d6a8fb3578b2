#pragma once

#include <string>

#include "engine/scene/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

// The active button named `name` in the loaded scene, or nullptr.
inline engine::Button* findButton(engine::Engine& engine, const std::string& name) {
    for (engine::Button* b : engine.scene().findComponents<engine::Button>()) {
        if (b->object().name() == name) return b;
    }
    return nullptr;
}

// A finger tap on the centre of the button named `name`, as a player taps it:
// down, a frame, up, a frame. Returns false when no such button shows.
inline bool tap(engine::Engine& engine, const std::string& name, float frame = 1.0f / 60.0f) {
    engine::Button* b = findButton(engine, name);
    if (!b) return false;
    const glm::vec2 at = b->getComponent<engine::RectTransform>()->screenRect().center();
    engine.touch().fingerDown(0, at);
    engine.step(frame);
    engine.touch().fingerUp(0);
    engine.step(frame);
    return true;
}

}  // namespace testsupport
