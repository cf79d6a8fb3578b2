/*
 * Turns finger touches into button clicks and object selections. A finger going down is offered to
 * the topmost UI button first, and to a physics ray only when no button is hit. The target is
 * remembered by finger id until that finger lifts, when the button may click or the selectable may
 * be released.
 */
#include "engine/Selector.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"
#include "engine/Selectable.h"
#include "engine/UIHitTest.h"

namespace engine {

void Selector::onEnable() {
    TouchInput& touch = Engine::current().touch();
    down_ = touch.fingerWentDown.subscribe([this](const Finger& f) { fingerDown(f); });
    up_ = touch.fingerWentUp.subscribe([this](const Finger& f) { fingerUp(f); });
}

// Presses still held are forgotten: no click follows them, and the selectables are not deselected
// here.
void Selector::onDisable() {
    down_.reset();
    up_.reset();
    buttonPresses_.clear();
    selections_.clear();
}

Selectable* Selector::pick(glm::vec2 screenPoint) const {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    RaycastHit hit;
    if (!Engine::current().physics().raycast(camera->screenPointToRay(screenPoint), hit, maxDistance, layers)) {
        return nullptr;
    }
    // Climbs from the hit collider's object through its parents, so a collider on a child part
    // selects the nearest object with an enabled Selectable.
    for (Object* o = &hit.collider->object(); o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr) {
        for (Selectable* s : o->getComponents<Selectable>()) {
            if (s->isActiveAndEnabled()) return s;
        }
    }
    return nullptr;
}

void Selector::fingerDown(const Finger& finger) {
    Engine& engine = Engine::current();
    if (Button* button = UIHitTest::topmostButton(engine, finger.screenPosition)) {
        buttonPresses_.push_back({finger.id, Handle<Button>(button)});
        return;
    }
    if (Selectable* selectable = pick(finger.screenPosition)) {
        selections_.emplace_back(finger.id, Handle<Selectable>(selectable));
        selectable->select(finger);
    }
}

void Selector::fingerUp(const Finger& finger) {
    // A button clicks when the finger that pressed it lifts over it.
    for (auto it = buttonPresses_.begin(); it != buttonPresses_.end();) {
        if (it->fingerId != finger.id) {
            ++it;
            continue;
        }
        Handle<Button> pressed = it->button;
        it = buttonPresses_.erase(it);
        Button* button = pressed.get();
        if (button && button->hitTest(finger.screenPosition)) button->click();
    }
    // Gathered first and deselected after the loop, so selections_ is not being iterated while
    // deselect() runs.
    std::vector<Handle<Selectable>> released;
    for (auto it = selections_.begin(); it != selections_.end();) {
        if (it->first == finger.id) {
            released.push_back(it->second);
            it = selections_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& handle : released) {
        Selectable* s = handle.get();
        // If finger 2 has since taken over the selectable, finger 1 lifting leaves it selected.
        if (s && s->deselectOnUp && s->fingerId() == finger.id) s->deselect();
    }
}

}  // namespace engine
