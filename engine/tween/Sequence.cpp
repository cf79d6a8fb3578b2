// The sequence handle and the manager's side of sequences: laying out the
// timeline, then playing it. A sequence steps the tweens inside it itself, by
// its own time and in both directions, which is why its stepping lives apart
// from the manager's per-tween loop.
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Log.h"
#include "engine/tween/TweenKinds.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// ---------------------------------------------------------------- handle

Sequence Sequence::append(Tween tween) const {
    // The negative time asks addToSequence() to place the tween at the current end. A tween that
    // is no longer active is left out.
    if (tween.isActive() && manager_) manager_->addToSequence(index_, generation_, -1.0f, tween.index_, false, {});
    return *this;
}

Sequence Sequence::join(Tween tween) const {
    if (tween.isActive() && manager_) manager_->addToSequence(index_, generation_, -1.0f, tween.index_, true, {});
    return *this;
}

Sequence Sequence::insert(float time, Tween tween) const {
    // Clamped because a negative time would mean "append".
    if (tween.isActive() && manager_) manager_->addToSequence(index_, generation_, std::max(0.0f, time), tween.index_, false, {});
    return *this;
}

Sequence Sequence::appendInterval(float seconds) const {
    // A pause has no entry; it only moves the end, where the next append starts. After a 1 s tween
    // and a 0.5 s pause, that is 1.5 s.
    if (manager_ && manager_->live(index_, generation_) && !manager_->state(index_).started && seconds > 0.0f) {
        manager_->extra(index_).sequenceLength += seconds;
    }
    return *this;
}

Sequence Sequence::appendCallback(std::function<void()> action) const {
    // kNone in place of a child marks an entry that is only a call and takes no time.
    if (manager_) manager_->addToSequence(index_, generation_, -1.0f, TweenManager::kNone, false, std::move(action));
    return *this;
}

Sequence Sequence::insertCallback(float time, std::function<void()> action) const {
    if (manager_) manager_->addToSequence(index_, generation_, std::max(0.0f, time), TweenManager::kNone, false, std::move(action));
    return *this;
}

float Sequence::duration() const {
    return manager_ && manager_->live(index_, generation_) ? manager_->sequenceDuration(index_) : 0.0f;
}

// ---------------------------------------------------------------- building

Sequence TweenManager::sequence() {
    const std::uint32_t index = allocate(Kind::Sequence, HandleId{}, 0.0f);
    state(index).ease = Ease::Linear;
    slots_[index].extra = true;
    return Sequence(this, index, slots_[index].generation);
}

// Common path of the adding calls: checks that the timeline may still change, takes the child out
// of the manager's own stepping, then places the entry.
void TweenManager::addToSequence(std::uint32_t sequence, std::uint32_t generation, float time, std::uint32_t child,
                                 bool join, std::function<void()> callback) {
    if (!live(sequence, generation)) return;
    if (state(sequence).started) {
        logError("a sequence cannot change once it plays; build it in the frame it is made");
        // The refused tween is killed, as it would otherwise go on playing on its own.
        if (child != kNone) killSlot(child);
        return;
    }
    Extra& e = extras_[sequence];
    SequenceEntry entry;
    if (child != kNone) {
        Slot& c = slots_[child];
        Hot& h = state(child);
        if (c.kind == Kind::Sequence || h.started || c.nested) {
            logError("only tweens that have not started can go into a sequence");
            return;
        }
        // The entry needs a finite length, and a loop count of -1 would make it negative.
        if (c.loops < 0) {
            logWarning("a tween looping forever plays once inside a sequence");
            c.loops = 1;
        }
        unlink(child);
        // Copied before the original is marked dead, so the nested copy still reads as live.
        nested_[child] = h;
        h.live = false;  // its place in the start order ends here
        c.nested = true;
        --liveCount_;
        entry.slot = child;
        // A delay of 0.5 s and three loops of 1 s take 3.5 s of the timeline.
        entry.length = c.delay + h.duration * static_cast<float>(c.loops);
    }
    // Appending a 1 s tween, joining a 2 s one and appending a third gives starts 0, 0 and 2. The
    // end only ever grows, so inserting something early does not shorten the timeline, and
    // lastStart follows inserted entries and calls too, so a join lines up with those.
    entry.start = join ? e.lastStart : (time >= 0.0f ? time : e.sequenceLength);
    entry.callback = std::move(callback);
    e.lastStart = entry.start;
    e.sequenceLength = std::max(e.sequenceLength, entry.start + entry.length);
    e.entries.push_back(std::move(entry));
}

float TweenManager::sequenceDuration(std::uint32_t index) const { return extras_[index].sequenceLength; }

// ---------------------------------------------------------------- playing

void TweenManager::advanceSequence(Hot& s, float dt) {
    const std::uint32_t index = s.slot;
    const Slot& c = slots_[index];
    const std::uint32_t generation = c.generation;
    const float length = extras_[index].sequenceLength;
    bool done = false;
    // A timeline without length would use up no time in the loop below and could spin forever, so
    // it plays once and completes whatever its loop count.
    if (length <= kEpsilon) {
        moveSequence(s, 0.0f);
        if (!live(index, generation)) return;
        if (s.callbacks & kOnStep) {
            extras_[index].onStep();
            if (!live(index, generation)) return;
        }
        done = true;
    } else {
        float remaining = dt;
        // With length 2, time 1.5 and dt 1, the first pass plays to 2 and carries 0.5 over, and
        // the second plays the next loop to 0.5.
        for (;;) {
            const float t = s.time + remaining;
            if (t < length - kEpsilon) {
                moveSequence(s, t);
                if (!live(index, generation)) return;
                s.time = t;
                break;
            }
            moveSequence(s, length);
            if (!live(index, generation)) return;
            remaining = std::max(0.0f, t - length);
            s.time = 0.0f;
            ++s.loop;
            if (c.loops > 0 && s.loop >= c.loops) {
                s.time = length;
                done = true;
            } else {
                // Only odd or even matters to an endless sequence, and keeping just that bit stops
                // the counter from overflowing.
                if (c.loops < 0) s.loop &= 1;
                // Only Restart jumps back; a Yoyo loop begins where the last one ended. The final
                // loop is not rewound, so the end values stay.
                if (s.loopType == LoopType::Restart) rewindSequence(index);
            }
            if (s.callbacks & kOnStep) {
                extras_[index].onStep();
                if (!live(index, generation)) return;
            }
            if (done) break;
        }
    }
    if (s.callbacks & kOnUpdate) {
        extras_[index].onUpdate();
        if (!live(index, generation)) return;
    }
    if (done) complete(index);
}

// Plays the timeline of the current loop up to loop time `to`.
void TweenManager::moveSequence(const Hot& s, float to) {
    const std::uint32_t index = s.slot;
    const std::uint32_t generation = slots_[index].generation;
    // The loops below hold references into this vector across user calls, so it must not grow
    // meanwhile; addToSequence() refuses a sequence that has started.
    auto& entries = extras_[index].entries;
    const bool backward = s.loopType == LoopType::Yoyo && (s.loop & 1);
    if (!backward) {
        for (SequenceEntry& entry : entries) {
            renderChild(entry, to);
            if (!live(index, generation)) return;
        }
    } else {
        // Backwards, loop time 1 of a 3 s timeline is position 2. Entries run in reverse order so
        // that, where two drive the same value, the earlier one has the last word.
        const float position = extras_[index].sequenceLength - to;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            renderChild(*it, position);
            if (!live(index, generation)) return;
        }
    }
}

// Brings one entry to a timeline position. entry.last remembers what was done: negative means
// never reached, otherwise 0 or 1 for a call and the last applied local time for a tween.
void TweenManager::renderChild(SequenceEntry& entry, float position) {
    if (entry.slot == kNone) {
        const float state = position + kEpsilon >= entry.start ? 1.0f : 0.0f;
        if (state == entry.last || (entry.last < 0.0f && state == 0.0f)) return;
        entry.last = state;
        // Calls run when the timeline passes them playing forwards.
        if (state == 1.0f && entry.callback) entry.callback();
        return;
    }
    // Not reached yet, so the tween must not start and read its start values too early.
    if (entry.last < 0.0f && position + kEpsilon < entry.start) return;
    float local = std::clamp(position - entry.start, 0.0f, entry.length);
    // Snapped to the exact length, because the end is recognised by comparison below.
    if (local >= entry.length - kEpsilon) local = entry.length;
    // A finished tween stays clamped at its length and stops here, so it does not overwrite what
    // later entries do to the same value.
    if (local == entry.last) return;
    const std::uint32_t index = entry.slot;
    Hot& c = nested_[index];
    const Slot& cs = slots_[index];
    Object* target = nullptr;
    if (c.target.generation) {
        target = detail::resolveObject(c.target);
        if (!target) return;  // its object is gone: leave everything alone
    }
    if (c.kind == Kind::FieldFloat && !Registry::resolve(floatOwner(c))) return;
    // Starting waits for the child's own delay, so its start values include what earlier entries
    // have already changed.
    if (!c.started) {
        if (local + kEpsilon < cs.delay) return;
        c.started = true;
        start(c, target);
    }
    const float previous = entry.last;
    entry.last = local;
    const bool atEnd = local >= entry.length;
    const float e = std::max(0.0f, local - cs.delay);
    int loop = 0;
    float fraction = 1.0f;
    // The end is the last loop at full progress, with no division by a zero duration.
    if (atEnd || c.duration <= kEpsilon) {
        loop = std::max(1, cs.loops) - 1;
    } else {
        const float x = e / c.duration;
        // With delay 0.5, duration 1 and three loops, local time 2.75 gives x = 2.25: loop 2,
        // fraction 0.25. The limit keeps rounding from producing a fourth loop.
        loop = std::min(static_cast<int>(x), std::max(1, cs.loops) - 1);
        fraction = std::min(1.0f, x - static_cast<float>(loop));
    }
    apply(c, target, loop, fraction);
    const std::uint32_t generation = cs.generation;
    if (c.callbacks & kOnUpdate) {
        extras_[index].onUpdate();
        if (!live(index, generation)) return;
    }
    // Rewinding or playing backwards lowers entry.last, so a later forward loop that reaches the
    // end calls this again.
    if (atEnd && previous < entry.length && (c.callbacks & kOnComplete)) extras_[index].onComplete();
}

// Puts the tweens back to their start values, last entry first. After x went 0 to 5 and then 5 to
// 9, this sets 5 and then 0; the other order would leave 5.
void TweenManager::rewindSequence(std::uint32_t index) {
    auto& entries = extras_[index].entries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        SequenceEntry& entry = *it;
        if (entry.last < 0.0f) continue;
        // Also rearms a call, which runs again when the next loop passes it.
        entry.last = 0.0f;
        if (entry.slot == kNone) continue;
        Hot& c = nested_[entry.slot];
        if (!c.started) continue;
        Object* target = nullptr;
        if (c.target.generation && !(target = detail::resolveObject(c.target))) continue;
        if (c.kind == Kind::FieldFloat && !Registry::resolve(floatOwner(c))) continue;
        apply(c, target, 0, 0.0f);
    }
}

}  // namespace engine
