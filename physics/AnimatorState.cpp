/*
 * Blends the animator, if there is one, over 0.5.
 */
#include "physics/AnimatorState.h"

#include "engine/render/Animator.h"

void AnimatorState::onStart() {
    if (engine::Animator* animator = getComponent<engine::Animator>()) animator->crossFade(State, 0.5f);
}
