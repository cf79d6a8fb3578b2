/*
 * Gives a finger that goes down to a button or, failing that, to a Selectable found by a ray cast,
 * and remembers the choice by finger id until the finger lifts. fingerDown() stores the choice as
 * a handle, and fingerUp() takes that finger's records out before it clicks or deselects anything.
 * Disabling the component forgets both lists.
 */
#include "engine/input/Selector.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/input/Selectable.h"
#include "engine/ui/UIHitTest.h"

namespace engine {

void Selector::onEnable() {
    TouchInput& touch = Engine::current().touch();
    down_ = touch.fingerWentDown.subscribe([this](const Finger& f) { fingerDown(f); });
    up_ = touch.fingerWentUp.subscribe([this](const Finger& f) { fingerUp(f); });
}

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
    // Climbs from the hit object toward the root, so a collider on a child part picks the nearest
    // enabled Selectable above it.
    for (const Object* o = &hit.collider->object(); o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr) {
        // An object destroyed this frame still has its collider until the frame ends.
        if (o->isDestroying()) return nullptr;
        for (const auto& c : o->components()) {
            auto* s = dynamic_cast<Selectable*>(c.get());
            if (s && !s->isDestroying() && s->isActiveAndEnabled()) return s;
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
        // Recorded first, so handlers that run inside select() find the record in place.
        selections_.emplace_back(finger.id, Handle<Selectable>(selectable));
        selectable->select(finger);
    }
}

void Selector::fingerUp(const Finger& finger) {
    // Take this finger's presses out first: click and deselect handlers may
    // press, lift, disable this selector or load a scene.
    std::vector<Handle<Button>> pressed;
    std::erase_if(buttonPresses_, [&](const Press& p) {
        if (p.fingerId != finger.id) return false;
        pressed.push_back(p.button);
        return true;
    });
    std::vector<Handle<Selectable>> released;
    std::erase_if(selections_, [&](const auto& entry) {
        if (entry.first != finger.id) return false;
        released.push_back(entry.second);
        return true;
    });
    // A button clicks when the finger that pressed it lifts over it.
    for (const Handle<Button>& handle : pressed) {
        Button* button = handle.get();
        // The handle is null if the button is gone, and a finger that slid off it does not click.
        if (button && button->hitTest(finger.screenPosition)) button->click();
    }
    for (const Handle<Selectable>& handle : released) {
        Selectable* s = handle.get();
        // If finger 1 and then finger 2 pick the same selectable, it holds id 2, so lifting finger
        // 1 leaves it selected.
        if (s && s->deselectOnUp && s->fingerId() == finger.id) s->deselect();
    }
}

}  // namespace engine
