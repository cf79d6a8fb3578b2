#pragma once

#include <deque>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Engine.h"
#include "engine/scene/Signal.h"

namespace engine {

// One finger on the screen (or the mouse while its button is held). Positions
// are screen pixels (Screen::size()), origin top left, y down.
struct Finger {
    int id = 0;
    glm::vec2 screenPosition{0.0f};
    glm::vec2 startScreenPosition{0.0f};
    glm::vec2 lastScreenPosition{0.0f};
    float age = 0.0f;     // seconds since the finger went down
    float farthest = 0.0f;  // the farthest it got from where it went down, in pixels
    bool up = false;      // lifted this frame (the finger is gone after its up event)
    bool tap = false;     // set on lift: a short press that barely moved

    glm::vec2 screenDelta() const { return screenPosition - lastScreenPosition; }
    float distanceMoved() const;
};

// Finger events from front-ends, applied at the start of the next frame in
// the order they came, so every handler runs inside the frame on the main thread.
class TouchInput final : public EngineSystem {
public:
    TouchInput();

    // Queue events (front-ends, automation, tests). Non-finite positions are
    // refused with a warning.
    void fingerDown(int id, const glm::vec2& position);
    void fingerMove(int id, const glm::vec2& position);
    void fingerUp(int id);
    // The same events applied at once (tests that drive input between frames).
    void applyQueued();

    const std::vector<Finger>& fingers() const { return fingers_; }
    const Finger* finger(int id) const;

    // A press shorter than this that never got tapDistance() from its start is a tap.
    static constexpr float kTapTime = 0.25f;
    static float tapDistance();

    Signal<const Finger&> fingerWentDown;
    Signal<const Finger&> fingerMoved;
    Signal<const Finger&> fingerWentUp;  // finger.tap tells whether it was a tap

    void frameStart() override;

private:
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        int id;
        glm::vec2 position;
    };
    Finger* find(int id);

    std::deque<Event> queue_;
    std::vector<Finger> fingers_;
};

}  // namespace engine
