#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens, pauses and calls laid out on one timeline and played as one: loops,
// delay, identity and completion belong to the whole. A yoyo loop plays the
// timeline backwards, pauses included. Build it before it starts playing
// (before its delay runs out); killing it kills its tweens. Calls run when the
// timeline passes them playing forwards. A tween handed to a sequence is no longer updated on its own:
// configure it (ease, delay, loops) before handing it over.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;

    // After everything so far.
    Sequence append(Tween tween) const;
    // Together with the previously added tween.
    Sequence join(Tween tween) const;
    // At `time` seconds from the timeline's start, independent of the others.
    Sequence insert(float time, Tween tween) const;
    Sequence appendInterval(float seconds) const;
    Sequence appendCallback(std::function<void()> action) const;
    Sequence insertCallback(float time, std::function<void()> action) const;
    // Length of one loop of the timeline.
    float duration() const;

private:
    friend class TweenManager;
    using TweenHandle::TweenHandle;
};

}  // namespace engine
