#pragma once

#include <map>

#include "engine/Handle.h"
#include "engine/Signal.h"

namespace engine {
class Button;
class Engine;
struct Finger;
}  // namespace engine

namespace frontend {

// Clicks screen-space buttons from fingers: a button is clicked when a finger
// that went down on it is lifted over it again (sliding off cancels), the way
// players expect of touch buttons. Runs inside the frame, on the engine's
// touch notifications.
class InterfaceClicks {
public:
    explicit InterfaceClicks(engine::Engine& engine);

    int clicks() const { return clicks_; }

private:
    engine::Engine& engine_;
    std::map<int, engine::Handle<engine::Button>> pressed_;
    engine::Subscription down_;
    engine::Subscription up_;
    int clicks_ = 0;
};

}  // namespace frontend
