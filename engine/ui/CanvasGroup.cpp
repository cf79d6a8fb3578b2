/*
 * Combines the enabled canvas groups on an object and its ancestors into one opacity and one
 * yes-or-no for interaction, walking the parents anew on each query, so nothing is cached.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Log.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

template <class Fn>
void forEachGroup(const Object& object, Fn&& fn) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const CanvasGroup* g : t->object().getComponents<CanvasGroup>()) {
            if (g->enabled()) fn(*g);
        }
    }
}

}  // namespace

void CanvasGroup::setAlpha(float alpha) {
    // Tested before the clamp, which would let NaN through.
    if (!std::isfinite(alpha)) {
        logError("CanvasGroup::setAlpha: refused a non-finite alpha on \"" + object().name() + "\"");
        return;
    }
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::effectiveAlpha(const Object& object) {
    float alpha = 1.0f;
    forEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha_; });
    return alpha;
}

bool CanvasGroup::allowsInteraction(const Object& object) {
    bool allowed = true;
    // Each group's own alpha is tested, not the product; with no groups the answer stays true.
    forEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable_ && g.alpha_ > 0.0f; });
    return allowed;
}

}  // namespace engine
