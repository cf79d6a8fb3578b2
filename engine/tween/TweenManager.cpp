/*
 * Owns the life of a tween: allocate() takes a slot and queues its step state, update() steps the
 * queue, and killSlot() with release() ends it. Slots stay put and are reused, while step states
 * are packed in hot_ in start order, with positions_ leading from one to the other. While a pass
 * runs, updating_ sends new tweens to pending_ and ended slots to pendingRelease_, so callbacks
 * can start and kill tweens without moving what the loop is using. Two indexes, by id and by
 * target, head linked lists threaded through the slots.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Log.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenKinds.h"

namespace engine {

namespace {

// Already a power of two. Each index grows when the 2049th key goes in, past half of 4096.
constexpr std::size_t kIndexCapacity = 4096;

}  // namespace

// ---------------------------------------------------------------- making

TweenManager::TweenManager() : ids_(kIndexCapacity), targets_(kIndexCapacity) {
    hot_.reserve(1024);
    pending_.reserve(64);
    pendingRelease_.reserve(256);
}

TweenManager::~TweenManager() = default;

std::uint32_t TweenManager::allocate(Kind kind, HandleId target, float duration) {
    return allocate(kind, target, target, duration);
}

// Takes the slot freed last, or grows the pools and positions_ together, since one index is used
// for all of them.
std::uint32_t TweenManager::allocate(Kind kind, HandleId target, HandleId checked, float duration) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = slots_.size();
        slots_.grow();
        extras_.grow();
        setters_.grow();
        nested_.grow();
        positions_.push_back(0);
    }
    Slot& s = slots_[index];
    const std::uint32_t generation = s.generation;
    s = Slot{};
    // The generation survives the reset. killSlot() has raised it, so handles to the slot's former
    // tween no longer match.
    s.generation = generation;
    s.live = true;
    s.kind = kind;
    s.target = target;
    if (!std::isfinite(duration) || duration < 0.0f) {
        logError("tween duration must be a finite number of seconds >= 0, got " + std::to_string(duration));
        // A zero duration is accepted by advance(), which finishes such a tween in its first step.
        duration = 0.0f;
    }
    Hot h;
    h.live = true;
    h.kind = kind;
    h.target = checked;
    h.duration = duration;
    h.slot = index;
    if (updating_) {
        // The top bit tells state() which list to use: 0x80000003 is pending_[3], while 3 is
        // hot_[3].
        positions_[index] = kPending | static_cast<std::uint32_t>(pending_.size());
        pending_.push_back(h);
    } else {
        positions_[index] = static_cast<std::uint32_t>(hot_.size());
        hot_.push_back(h);
    }
    link(index);
    ++liveCount_;
    return index;
}

// ---------------------------------------------------------------- identities

void TweenManager::link(std::uint32_t index) {
    linkId(index);
    Slot& s = slots_[index];
    if (!s.target.generation) return;
    const TweenId key = TweenId::of(s.target);
    const std::uint32_t head = targets_.head(key);
    s.targetPrev = kNone;
    s.targetNext = head;
    if (head != kNone) slots_[head].targetPrev = index;
    targets_.setHead(key, index);
}

void TweenManager::linkId(std::uint32_t index) {
    Slot& s = slots_[index];
    if (!s.id.isSet()) return;
    const std::uint32_t head = ids_.head(s.id);
    s.idPrev = kNone;
    s.idNext = head;
    if (head != kNone) slots_[head].idPrev = index;
    ids_.setHead(s.id, index);
}

void TweenManager::unlink(std::uint32_t index) {
    Slot& s = slots_[index];
    // Tweens inside a sequence are reached through the sequence only.
    if (s.nested) return;
    unlinkId(index);
    if (!s.target.generation) return;
    if (s.targetPrev != kNone) slots_[s.targetPrev].targetNext = s.targetNext;
    else targets_.setHead(TweenId::of(s.target), s.targetNext);
    if (s.targetNext != kNone) slots_[s.targetNext].targetPrev = s.targetPrev;
    s.targetPrev = s.targetNext = kNone;
}

void TweenManager::unlinkId(std::uint32_t index) {
    Slot& s = slots_[index];
    if (!s.id.isSet()) return;
    if (s.idPrev != kNone) slots_[s.idPrev].idNext = s.idNext;
    else ids_.setHead(s.id, s.idNext);
    if (s.idNext != kNone) slots_[s.idNext].idPrev = s.idPrev;
    s.idPrev = s.idNext = kNone;
}

void TweenManager::setId(std::uint32_t index, TweenId id) {
    Slot& s = slots_[index];
    if (s.nested) {
        s.id = id;  // inside a sequence the sequence's identity is the one that counts
        return;
    }
    // The order matters: unlinkId() finds the list through the id still stored in the slot, so the
    // old id must be there until it is done.
    unlinkId(index);
    s.id = id;
    linkId(index);
}

int TweenManager::kill(TweenId id) {
    if (!id.isSet()) return 0;
    int killed = 0;
    for (std::uint32_t i = ids_.head(id); i != kNone;) {
        // Read before the kill, because unlinking resets idNext to kNone and the walk would stop
        // after one tween.
        const std::uint32_t next = slots_[i].idNext;
        killSlot(i);
        ++killed;
        i = next;
    }
    return killed;
}

int TweenManager::killTarget(const Object& object) {
    int killed = 0;
    for (std::uint32_t i = targets_.head(TweenId(object)); i != kNone;) {
        const std::uint32_t next = slots_[i].targetNext;
        killSlot(i);
        ++killed;
        i = next;
    }
    // Tweens of floats inside components are listed under the component's own handle, so the
    // object's list does not contain them.
    for (const auto& c : object.components()) killed += killTarget(*c);
    return killed;
}

int TweenManager::killTarget(const Component& component) {
    int killed = 0;
    for (std::uint32_t i = targets_.head(TweenId::of(component.handleId())); i != kNone;) {
        const std::uint32_t next = slots_[i].targetNext;
        killSlot(i);
        ++killed;
        i = next;
    }
    return killed;
}

int TweenManager::killAll() {
    int killed = 0;
    // In start order, those waiting for the next frame last.
    for (std::vector<Hot>* list : {&hot_, &pending_}) {
        for (std::size_t k = 0; k < list->size(); ++k) {
            if ((*list)[k].live) {
                killSlot((*list)[k].slot);
                ++killed;
            }
        }
    }
    return killed;
}

bool TweenManager::isTweening(TweenId id) const { return id.isSet() && ids_.head(id) != kNone; }

bool TweenManager::isTweeningTarget(const Object& object) const {
    if (targets_.head(TweenId(object)) != kNone) return true;
    for (const auto& c : object.components()) {
        if (targets_.head(TweenId::of(c->handleId())) != kNone) return true;
    }
    return false;
}

// ---------------------------------------------------------------- ending

void TweenManager::killSlot(std::uint32_t index) {
    Slot& s = slots_[index];
    if (!s.live) return;
    // Unlink while the slot still holds its id, target and neighbours; a reused slot starts with
    // these reset.
    unlink(index);
    s.live = false;
    // Every handle made for this tween goes stale here, even though the slot may be freed later.
    ++s.generation;
    // Only top-level tweens are counted and have a place in hot_ or pending_. The dead entry stays
    // there until the next compaction; if the slot is reused first, positions_ already points to
    // the new entry.
    if (!s.nested) {
        --liveCount_;
        state(index).live = false;
    }
    if (s.kind == Kind::Sequence) {
        // A sequence takes its children with it, nested sequences included. Entries without a slot
        // are plain callbacks.
        for (const SequenceEntry& entry : extras_[index].entries) {
            if (entry.slot != kNone) killSlot(entry.slot);
        }
    }
    // A callback of this tween may be the one running: free it after the pass.
    if (updating_) pendingRelease_.push_back(index);
    else release(index);
}

void TweenManager::release(std::uint32_t index) {
    Slot& s = slots_[index];
    // Dropping the setter also destroys whatever it captured, instead of keeping that alive until
    // the slot is reused.
    if (s.kind == Kind::Value) setters_[index] = nullptr;
    if (s.extra) {
        Extra& e = extras_[index];
        e.onUpdate = nullptr;
        e.onStep = nullptr;
        e.onComplete = nullptr;
        // Clearing keeps the vectors' storage for the next tween in this slot.
        e.path.clear();
        e.entries.clear();
        e.sequenceLength = 0.0f;
        e.lastStart = 0.0f;
        s.extra = false;
    }
    free_.push_back(index);
}

void TweenManager::complete(std::uint32_t index) {
    std::function<void()> done;
    // Moved out first, since killSlot() may release the slot and clear the callback. It runs last,
    // when the tween is already unlinked and its handles are stale, so it can start a successor
    // under the same id.
    if (state(index).callbacks & kOnComplete) done = std::move(extras_[index].onComplete);
    killSlot(index);
    if (done) done();
}

// ---------------------------------------------------------------- stepping

void TweenManager::update(float dt) {
    // A nested pass would compact hot_ underneath the loop that is still walking it.
    if (updating_) {
        logError("TweenManager::update called from inside a tween callback; ignored");
        return;
    }
    // A bad frame time counts as zero, and the pass still runs, so tweens of zero duration can
    // finish.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    updating_ = true;
    Hot* const hot = hot_.data();  // hot_ does not grow during the pass
    const std::size_t count = hot_.size();
    std::size_t kept = 0;
    for (std::size_t k = 0; k < count; ++k) {
        Hot& s = hot[k];
        if (!s.live) continue;
        const float t = s.time + dt;
        bool stepped = false;
        // The common case in bulk: started, no callbacks, in the middle of a
        // loop. One test for all of it, then the kind picks the write.
        if (s.started && s.callbacks == 0 && t < s.duration - kEpsilon) {
            if (s.kind == Kind::Float || s.kind == Kind::FieldFloat) {
                if (!s.target.generation) {
                    // A typed float: nothing to resolve (a component's are
                    // killed before it is freed), nothing to call.
                    s.time = t;
                    float fraction = t / s.duration;
                    // Odd loops of a yoyo run backwards: at 0.25 of loop 1 the ease gets 0.75.
                    if (s.loopType == LoopType::Yoyo && (s.loop & 1)) fraction = 1.0f - fraction;
                    *floatAddress(s) = s.from.x + (s.to.x - s.from.x) * evaluate(s.ease, fraction);
                    stepped = true;
                }
            } else if (s.kind == Kind::Value && !s.target.generation) {
                // An unlinked value: straight to its setter.
                s.time = t;
                float fraction = t / s.duration;
                if (s.loopType == LoopType::Yoyo && (s.loop & 1)) fraction = 1.0f - fraction;
                const float p = evaluate(s.ease, fraction);
                setters_[s.slot](s.from + (s.to - s.from) * p);
                stepped = true;
            }
            if (!stepped && s.kind != Kind::Sequence) {
                Object* target = nullptr;
                // If the target is gone, `stepped` stays false and advance() ends the tween.
                if (!s.target.generation || (target = detail::resolveObject(s.target))) {
                    s.time = t;
                    float fraction = t / s.duration;
                    const bool flip = s.loopType == LoopType::Yoyo && (s.loop & 1);
                    if (flip) fraction = 1.0f - fraction;
                    const float p = evaluate(s.ease, fraction);
                    // The bulk kinds inline; the rest through applyEased.
                    if (s.kind == Kind::Value) {
                        setters_[s.slot](s.from + (s.to - s.from) * p);
                    } else if (s.kind == Kind::Move) {
                        const glm::vec3 from(s.from);
                        target->transform().setPosition(from + (glm::vec3(s.to) - from) * p);
                    } else {
                        applyEased(s, target, fraction, p);
                    }
                    stepped = true;
                }
            }
        }
        // s.time is still unchanged here, as a shortcut stores t only when it takes the step.
        // advance() adds dt itself, so storing it earlier would count the frame twice.
        if (!stepped) advance(s, dt);
        // Checked again because the step, or a callback in it, may have ended this tween.
        if (!s.live) continue;
        // Survivors slide down over ended entries and keep their start order. `kept` never passes
        // k, so no unvisited entry is overwritten. positions_ has to follow at once, or state()
        // would reach another tween's data.
        if (kept != k) {
            hot[kept] = s;
            positions_[s.slot] = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    hot_.resize(kept);
    // Tweens made during the pass wait for the next frame, in the order they were made.
    for (const Hot& h : pending_) {
        if (!h.live) continue;
        positions_[h.slot] = static_cast<std::uint32_t>(hot_.size());
        hot_.push_back(h);
    }
    pending_.clear();
    updating_ = false;
    // Slots are freed only now, when no callback is running and no entry of the pass refers to
    // them, so a slot number cannot change owner during a pass.
    for (std::uint32_t index : pendingRelease_) release(index);
    pendingRelease_.clear();
}

// The full step: check the target, use up the delay, count finished loops, write the value, then
// run the callbacks. It handles whatever the shortcuts in update() leave over.
void TweenManager::advance(Hot& s, float dt) {
    const std::uint32_t index = s.slot;
    Slot& c = slots_[index];
    Object* target = nullptr;
    if (s.target.generation) {
        target = detail::resolveObject(s.target);
        if (!target) {
            // killSlot() rather than complete(), so a tween whose target is gone ends without its
            // completion callback.
            killSlot(index);
            return;
        }
    }
    if (s.kind == Kind::FieldFloat && !Registry::resolve(floatOwner(s))) {
        killSlot(index);
        return;
    }
    if (!s.started) {
        c.delay -= dt;
        if (c.delay > kEpsilon) return;
        // Time beyond the delay goes into the tween: with 0.1 s of delay left and a step of 0.25
        // s, 0.15 s is played. The clamp covers a delay that ends a hair above zero.
        dt = std::max(0.0f, -c.delay);
        c.delay = 0.0f;
        s.started = true;
        start(s, target);
    }
    if (s.kind == Kind::Sequence) {
        advanceSequence(s, dt);
        return;
    }

    int steps = 0;
    bool done = false;
    float t = s.time + dt;
    // Handled apart because the duration is a divisor below. Such a tween takes one step and ends,
    // whatever its loop count.
    if (s.duration <= kEpsilon) {
        steps = 1;
        done = true;
    } else if (t >= s.duration - kEpsilon) {
        // Counts the loops this step finishes. With duration 0.5, time 0.4 and dt 0.7, t is 1.1,
        // so two loops pass and 0.1 carries over. The tolerance lets 0.499995 count as one full
        // loop, and the clamp below turns the small negative remainder into 0.
        double passed = std::floor((double(t) + kEpsilon) / s.duration);
        // A long frame must not run past the last loop, or onStep would be called too often.
        if (c.loops > 0) passed = std::min(passed, double(c.loops - s.loop));
        // The cap keeps the conversion to int in range when a tiny duration meets a large dt.
        steps = static_cast<int>(std::min(passed, 1e6));
        t = std::max(0.0f, static_cast<float>(double(t) - passed * s.duration));
        if (c.loops > 0) {
            s.loop += steps;
            done = s.loop >= c.loops;
        } else {
            s.loop = (s.loop + steps) & 1;  // only the direction matters
        }
    }
    s.time = t;
    // Land exactly on the end of the last loop rather than on the carried time. A yoyo of two
    // loops ends in loop 1 at fraction 1, which flips to 0 and gives the start value.
    if (done) apply(s, target, std::max(1, c.loops) - 1, 1.0f);
    else apply(s, target, s.loop, t / s.duration);

    const std::uint32_t generation = c.generation;
    const std::uint8_t callbacks = s.callbacks;
    if (callbacks & kOnUpdate) {
        extras_[index].onUpdate();
        // Checked after each callback, since it may have killed this tween; going on would run
        // callbacks of an ended tween.
        if (!live(index, generation)) return;
    }
    if (callbacks & kOnStep) {
        // Once per finished loop, so a single long frame can call it several times.
        for (int i = 0; i < steps; ++i) {
            extras_[index].onStep();
            if (!live(index, generation)) return;
        }
    }
    if (done) complete(index);
}

}  // namespace engine
