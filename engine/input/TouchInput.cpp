/*
 * Queues finger events and replays them in arrival order, keeping the list of fingers that are
 * down and raising a signal for each change that takes effect. frameStart() first ages the fingers
 * and saves their positions, then applyQueued() drains the queue. Signals carry a copy of the
 * finger, because a handler could change the list the original lives in.
 */
#include "engine/input/TouchInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/scene/Log.h"
#include "engine/ui/Screen.h"

namespace engine {

float Finger::distanceMoved() const { return glm::length(screenPosition - startScreenPosition); }

TouchInput::TouchInput() = default;

// Three percent of the screen height: forgiving on a phone, still tells a drag from a tap.
float TouchInput::tapDistance() { return 0.03f * Screen::height(); }

namespace {

bool accepted(const char* what, int id, const glm::vec2& position) {
    if (std::isfinite(position.x) && std::isfinite(position.y)) return true;
    logWarning("touch: refused finger " + std::to_string(id) + " " + what + " at (" + std::to_string(position.x) + ", " +
               std::to_string(position.y) + ") (non-finite)");
    return false;
}

}  // namespace

void TouchInput::fingerDown(int id, const glm::vec2& position) {
    if (accepted("down", id, position)) queue_.push_back({Kind::Down, id, position});
}

void TouchInput::fingerMove(int id, const glm::vec2& position) {
    if (accepted("move", id, position)) queue_.push_back({Kind::Move, id, position});
}

void TouchInput::fingerUp(int id) { queue_.push_back({Kind::Up, id, {}}); }

const Finger* TouchInput::finger(int id) const {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

Finger* TouchInput::find(int id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

void TouchInput::frameStart() {
    // Age live fingers by the frame about to run.
    const float dt = Engine::exists() ? Engine::current().time().deltaTime : 0.0f;
    for (Finger& f : fingers_) {
        f.age += dt;
        // Saved once per frame, before the queue is applied: moves from x = 10 to 14 and then 20
        // in one frame end with a screenDelta() of 10.
        f.lastScreenPosition = f.screenPosition;
    }
    applyQueued();
}

void TouchInput::applyQueued() {
    while (!queue_.empty()) {
        const Event e = queue_.front();
        // Popped before any handler runs, so events that a handler queues are applied by this same
        // loop.
        queue_.pop_front();
        switch (e.kind) {
            case Kind::Down: {
                if (find(e.id)) break;  // already down: a repeated down is ignored
                Finger f;
                f.id = e.id;
                f.screenPosition = f.startScreenPosition = f.lastScreenPosition = e.position;
                fingers_.push_back(f);
                const Finger copy = f;  // handlers may queue or lift fingers
                fingerWentDown.raise(copy);
                break;
            }
            case Kind::Move: {
                Finger* f = find(e.id);
                // Moves of a finger that is not down, or to the place it already holds, raise
                // nothing.
                if (!f || f->screenPosition == e.position) break;
                f->screenPosition = e.position;
                // A press that went away and came back is a drag, not a tap.
                f->farthest = std::max(f->farthest, f->distanceMoved());
                const Finger copy = *f;
                fingerMoved.raise(copy);
                break;
            }
            case Kind::Up: {
                Finger* f = find(e.id);
                if (!f) break;
                f->up = true;
                // On a screen 1000 pixels high the limit is 30 pixels, so a press of 0.2 seconds
                // that strayed 12 is a tap, while one that strayed 40 and came back is not.
                f->tap = f->age < kTapTime && f->farthest < tapDistance();
                const Finger copy = *f;
                // Ends the life of what f points to, so the copy comes first; lift handlers no
                // longer find this finger in the list.
                std::erase_if(fingers_, [&](const Finger& g) { return g.id == e.id; });
                fingerWentUp.raise(copy);
                break;
            }
        }
    }
}

}  // namespace engine
