#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {

// Which animation state an object is in, and the transition into it. The
// renderer (or a pose system) reads these; nothing is animated here.
class Animator : public Component {
public:
    const std::string& currentState() const { return current_; }
    // The state being faded out of (empty when none).
    const std::string& previousState() const { return previous_; }
    // Length of the last transition as a fraction of the new state's length.
    float transitionLength() const { return transition_; }
    double stateStartTime() const { return startTime_; }

    // Blends from the current state to `state` over `normalizedTransition`
    // of the new state's length.
    void crossFade(std::string state, float normalizedTransition);
    // Switches at once.
    void play(std::string state) { crossFade(std::move(state), 0.0f); }

private:
    std::string current_;
    std::string previous_;
    float transition_ = 0.0f;
    double startTime_ = 0.0;
};

}  // namespace engine
