/*
 * Carries out the handle's setters as guarded writes into the manager. Each first checks that
 * index and generation still name a live tween, does nothing if not, and returns the handle so
 * calls can be chained. Delay and loop count go to the slot, ease, loop type and callback bits to
 * the stepping state, and the callbacks themselves to the extra data.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Log.h"
#include "engine/scene/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace engine {

TweenId::TweenId(const Object& object) : TweenId(of(object.handleId())) {}

// A null pointer becomes a default handle id instead of being dereferenced.
TweenId::TweenId(const Object* object) : TweenId(of(object ? object->handleId() : HandleId{})) {}

template <class Self>
Self TweenHandle<Self>::setDelay(float seconds) const {
    if (auto* s = manager_ ? manager_->live(index_, generation_) : nullptr) {
        // Negative, infinite and NaN delays are logged and count as 0. A delay set after the start
        // is ignored, because the wait is already over.
        if (!std::isfinite(seconds) || seconds < 0.0f) {
            logError("tween delay must be a finite number of seconds >= 0, got " + std::to_string(seconds));
            seconds = 0.0f;
        }
        if (!manager_->state(index_).started) s->delay = seconds;
    }
    return self();
}

template <class Self>
Self TweenHandle<Self>::setEase(Ease ease) const {
    if (manager_ && manager_->live(index_, generation_)) manager_->state(index_).ease = ease;
    return self();
}

template <class Self>
Self TweenHandle<Self>::setLoops(int count, LoopType type) const {
    if (auto* s = manager_ ? manager_->live(index_, generation_) : nullptr) {
        // Any negative count becomes -1, which the stepping code reads as endless, and 0 becomes
        // 1, so a tween plays at least once.
        s->loops = count < 0 ? -1 : std::max(1, count);
        manager_->state(index_).loopType = type;
    }
    return self();
}

template <class Self>
Self TweenHandle<Self>::setId(TweenId id) const {
    if (manager_ && manager_->live(index_, generation_)) manager_->setId(index_, id);
    return self();
}

template <class Self>
Self TweenHandle<Self>::onUpdate(std::function<void()> action) const {
    if (manager_ && manager_->live(index_, generation_)) {
        manager_->extra(index_).onUpdate = std::move(action);
        // The bit tells the stepping code that there is something to call, so it need not look
        // into the extra data otherwise. It is set after the function is stored.
        manager_->state(index_).callbacks |= TweenManager::kOnUpdate;
    }
    return self();
}

template <class Self>
Self TweenHandle<Self>::onStepComplete(std::function<void()> action) const {
    if (manager_ && manager_->live(index_, generation_)) {
        manager_->extra(index_).onStep = std::move(action);
        manager_->state(index_).callbacks |= TweenManager::kOnStep;
    }
    return self();
}

template <class Self>
Self TweenHandle<Self>::onComplete(std::function<void()> action) const {
    if (manager_ && manager_->live(index_, generation_)) {
        manager_->extra(index_).onComplete = std::move(action);
        manager_->state(index_).callbacks |= TweenManager::kOnComplete;
    }
    return self();
}

template <class Self>
Self TweenHandle<Self>::kill() const {
    // A finished tween no longer matches its generation, so killing it twice does nothing.
    if (auto* s = manager_ ? manager_->live(index_, generation_) : nullptr) {
        // A tween inside a sequence ends with its sequence.
        if (s->nested) logWarning("kill the sequence, not a tween inside it");
        else manager_->killSlot(index_);
    }
    return self();
}

template <class Self>
bool TweenHandle<Self>::isActive() const {
    return manager_ && manager_->live(index_, generation_);
}

// The member bodies are visible only here, so a further handle type needs its own instantiation or
// it will not link.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

}  // namespace engine
