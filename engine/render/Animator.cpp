/*
 * Records a state change and its start time; play() ends up here too, with a zero transition.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

namespace engine {

void Animator::crossFade(std::string state, float normalizedTransition) {
    if (state.empty()) {
        logError("Animator::crossFade: empty state name on \"" + object().name() + "\"");
        return;
    }
    // NaN, infinity and negatives become 0, which is an immediate switch.
    if (!std::isfinite(normalizedTransition) || normalizedTransition < 0.0f) normalizedTransition = 0.0f;
    previous_ = std::move(current_);
    current_ = std::move(state);
    transition_ = normalizedTransition;
    startTime_ = Engine::exists() ? Engine::current().time().time : 0.0;
}

}  // namespace engine
