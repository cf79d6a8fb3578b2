#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Ease.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/StablePool.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenIndex.h"

namespace engine {

class CanvasGroup;
class Component;
class Object;

// Runs every tween and sequence of the engine, once per frame between the
// components' updates and late updates.
//
// - Tweens update in the order they were started, so of two tweens on one
//   property the later one wins in every frame.
// - A tween made before the tween phase of a frame advances by that frame's
//   time; one made during it (in a tween callback) starts with the next frame.
// - Start values are read when the tween starts (after its delay); end values
//   and relative amounts are fixed when it is made.
// - A transform tween's target, and the object linked to a value tween, are
//   held by handle: once that object is destroyed the tween ends at its next
//   update without touching anything and without callbacks.
// - A tween completes in the frame in which its time reaches delay + duration
//   × loops (within a small tolerance); leftover time carries across loops.
// - Callbacks may start and kill tweens, the running one included.
//
// Tweens live in a pool that is reused, so starting a tween whose callbacks
// capture little (a `this`) allocates nothing, and neither does a step.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every tween by `dt` seconds.
    void update(float dt);

    // Transform tweens. Positions and rotations are world values unless the
    // name says local; scale is the local scale.
    Tween moveTo(Transform& transform, const glm::vec3& position, float duration);
    Tween localMoveTo(Transform& transform, const glm::vec3& position, float duration);
    // One axis only; the other axes keep whatever they are in each frame.
    Tween moveXTo(Transform& transform, float x, float duration) { return moveAxis(transform, 0, x, duration, false); }
    Tween moveYTo(Transform& transform, float y, float duration) { return moveAxis(transform, 1, y, duration, false); }
    Tween moveZTo(Transform& transform, float z, float duration) { return moveAxis(transform, 2, z, duration, false); }
    Tween localMoveXTo(Transform& transform, float x, float duration) { return moveAxis(transform, 0, x, duration, true); }
    Tween localMoveYTo(Transform& transform, float y, float duration) { return moveAxis(transform, 1, y, duration, true); }
    Tween localMoveZTo(Transform& transform, float z, float duration) { return moveAxis(transform, 2, z, duration, true); }
    // Turns by Euler angles (degrees, any size: 720 is two full turns) about
    // the own or the world axes, relative to the rotation at the start.
    Tween rotateBy(Transform& transform, const glm::vec3& degrees, float duration, Space space = Space::Self);
    // Turns to a world rotation the shortest way.
    Tween rotateTo(Transform& transform, const glm::quat& rotation, float duration);
    Tween rotateTo(Transform& transform, const glm::vec3& eulerDegrees, float duration);
    Tween scaleTo(Transform& transform, const glm::vec3& scale, float duration);
    Tween scaleTo(Transform& transform, float scale, float duration) { return scaleTo(transform, glm::vec3(scale), duration); }
    // Along straight segments from the position at the start through
    // `points`, at constant speed. `resolution` is accepted for curved paths
    // and has no effect on straight ones.
    Tween pathTo(Transform& transform, std::vector<glm::vec3> points, float duration, int resolution = 10);
    Tween localPathTo(Transform& transform, std::vector<glm::vec3> points, float duration, int resolution = 10);
    // To `position` in `jumps` hops of height `height`: the way there follows
    // the ease, the hops are sine arcs spread evenly over the duration.
    Tween jumpTo(Transform& transform, const glm::vec3& position, float height, int jumps, float duration);

    // Value tweens hand each value to `setter`. With `link` set, the tween
    // dies with that object (the one the setter touches). The integer tween
    // rounds the eased value to the nearest integer, halves to even.
    template <class F>
    Tween value(float from, float to, float duration, F setter, Handle<Object> link = {});
    template <class F>
    Tween value(int from, int to, float duration, F setter, Handle<Object> link = {});
    template <class F>
    Tween value(const glm::vec3& from, const glm::vec3& to, float duration, F setter, Handle<Object> link = {});
    template <class F>
    Tween value(const glm::vec4& from, const glm::vec4& to, float duration, F setter, Handle<Object> link = {});

    // Typed float targets: no call per step, the value is written in place.
    // A float the caller keeps alive while the tween runs (or until `link`,
    // when set, is destroyed: then the tween ends without touching it).
    Tween to(float& value, float to, float duration, Handle<Object> link = {});
    // A float inside `owner` (one of its own members). The engine ends the
    // component's tweens when it destroys the component, before freeing it,
    // so a step writes without any check; they also count as tweens of the
    // owner's object (killTarget, isTweeningTarget).
    Tween to(Component& owner, float& field, float to, float duration);

    // Fades a canvas group's alpha from whatever it is when the tween starts.
    Tween fadeTo(CanvasGroup& group, float alpha, float duration);

    Sequence sequence();

    // Kill without completion actions. Each returns how many were killed.
    int kill(TweenId id);
    // Tweens whose target (or linked object) is `object`, or a component of it.
    int killTarget(const Object& object);
    // Tweens of floats inside `component`.
    int killTarget(const Component& component);
    int killAll();
    bool isTweening(TweenId id) const;
    bool isTweeningTarget(const Object& object) const;
    // Tweens and sequences started and not yet ended (tweens inside sequences not counted).
    std::size_t activeCount() const { return liveCount_; }

private:
    template <class>
    friend class TweenHandle;
    friend class Sequence;

    static constexpr std::uint32_t kNone = TweenIndex::kNone;
    // Frame times add up with rounding error: 30 frames of 1/60 s must finish a
    // 0.5 s tween, not leave it a hair short.
    static constexpr float kEpsilon = 1e-5f;
    // Position bit of a tween made during the tween phase: it waits in pending_.
    static constexpr std::uint32_t kPending = 0x80000000u;
    enum CallbackBits : std::uint8_t { kOnUpdate = 1, kOnStep = 2, kOnComplete = 4 };

    enum class Kind : std::uint8_t {
        Value, Move, LocalMove, MoveAxis, LocalMoveAxis, RotateSelf, RotateWorld, RotateTo, Scale,
        Path, LocalPath, Jump, Fade, Sequence,
        Float,       // a raw float
        FieldFloat,  // a float inside a component held by handle
    };

    using Setter = std::function<void(const glm::vec4&)>;

    // What a step reads and writes, one cache line per tween. Running
    // top-level tweens keep theirs in hot_, densely in start order; a tween
    // inside a sequence keeps its in nested_.
    struct alignas(64) Hot {
        glm::vec4 from{0.0f};        // start value (quaternions as x, y, z, w)
        glm::vec4 to{0.0f};          // end value or relative amount
        HandleId target;             // transform's object or linked object; none for plain values
        float time = 0.0f;           // time into the current loop
        float duration = 0.0f;
        std::uint32_t slot = 0;
        std::int32_t loop = 0;       // current loop (only its parity when looping forever)
        bool live = false;           // cleared when the tween ends; hot_ drops it at the next step
        bool started = false;        // delay over, start values read
        Kind kind = Kind::Value;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        std::uint8_t callbacks = 0;  // CallbackBits present in Extra
        std::uint8_t axis = 0;
    };
    static_assert(sizeof(Hot) == 64);

    // Typed float tweens keep their target in lanes a float leaves unused,
    // so a step reads nothing but its own cache line: from.zw hold the
    // float's address, to.zw the owning component's handle id (none for a raw float).
    static float* floatAddress(const Hot& h) {
        float* p;
        std::memcpy(&p, &h.from.z, sizeof p);
        return p;
    }
    static HandleId floatOwner(const Hot& h) {
        HandleId id;
        std::memcpy(static_cast<void*>(&id), &h.to.z, sizeof id);  // HandleId is plain data behind its defaults
        return id;
    }
    static_assert(sizeof(float*) <= 2 * sizeof(float) && sizeof(HandleId) == 2 * sizeof(float));

    // The rest of a tween, by slot index; the first fields are what a kill reads.
    struct Slot {
        std::uint32_t generation = 1;
        bool live = false;     // made and not yet ended
        bool nested = false;   // owned by a sequence, stepped by it
        bool extra = false;    // Extra holds something to clear on release
        Kind kind = Kind::Value;
        HandleId target;
        TweenId id;
        std::uint32_t idPrev = kNone, idNext = kNone;
        std::uint32_t targetPrev = kNone, targetNext = kNone;
        std::int32_t loops = 1;  // -1 forever
        float delay = 0.0f;      // remaining start delay
        float height = 0.0f;     // jumps
        std::int32_t jumps = 0;
    };

    struct SequenceEntry {
        std::uint32_t slot = kNone;  // kNone: a callback
        float start = 0.0f;
        float length = 0.0f;
        float last = -1.0f;  // local time last shown; negative: not reached yet
        std::function<void()> callback;
    };

    struct Extra {
        std::function<void()> onUpdate, onStep, onComplete;
        std::vector<glm::vec3> path;           // path tweens: the points after the start
        std::vector<SequenceEntry> entries;    // sequences: the timeline
        float sequenceLength = 0.0f;
        float lastStart = 0.0f;
    };

    // `target` names the tween for killTarget; `checked` is what each step
    // resolves first (by default the same).
    std::uint32_t allocate(Kind kind, HandleId target, float duration);
    std::uint32_t allocate(Kind kind, HandleId target, HandleId checked, float duration);

    // The kinds, in TweenKinds.h and .cpp: what each is made from, reads when
    // it starts, and writes each step.
    Tween moveAxis(Transform& transform, int axis, float value, float duration, bool local);
    Tween transformTween(Kind kind, Transform& transform, const glm::vec4& to, float duration);
    Tween valueTween(Kind kind, const glm::vec4& from, const glm::vec4& to, float duration, Setter setter,
                     Handle<Object> link);
    Tween floatTween(float& value, float to, float duration, HandleId target, HandleId checked, HandleId owner);
    void start(Hot& hot, Object* target);
    // Inline in TweenKinds.h: every step of every tween comes through here.
    inline void apply(Hot& hot, Object* target, int loop, float fraction);
    inline void applyEased(Hot& hot, Object* target, float fraction, float p);

    // Handle plumbing.
    Slot* live(std::uint32_t index, std::uint32_t generation) {
        if (index >= slots_.size()) return nullptr;
        Slot& s = slots_[index];
        return s.live && s.generation == generation ? &s : nullptr;
    }
    // The step state of a live tween, wherever it is kept.
    Hot& state(std::uint32_t index) {
        if (slots_[index].nested) return nested_[index];
        const std::uint32_t at = positions_[index];
        return at & kPending ? pending_[at & ~kPending] : hot_[at];
    }
    Extra& extra(std::uint32_t index) {
        slots_[index].extra = true;
        return extras_[index];
    }
    void link(std::uint32_t index);
    void linkId(std::uint32_t index);
    void unlinkId(std::uint32_t index);
    void setId(std::uint32_t index, TweenId id);

    // Stepping. A Hot& stays valid across callbacks: hot_ does not grow
    // during the tween phase (new tweens wait in pending_) and nested_ is stable.
    void advance(Hot& hot, float dt);
    void complete(std::uint32_t index);

    // Sequences, in Sequence.cpp: laying out the timeline and playing it.
    void addToSequence(std::uint32_t sequence, std::uint32_t generation, float time, std::uint32_t child, bool join,
                       std::function<void()> callback);
    float sequenceDuration(std::uint32_t index) const;
    void advanceSequence(Hot& hot, float dt);
    void moveSequence(const Hot& hot, float to);
    void renderChild(SequenceEntry& entry, float time);
    void rewindSequence(std::uint32_t index);

    // Ending.
    void killSlot(std::uint32_t index);
    void release(std::uint32_t index);
    void unlink(std::uint32_t index);

    StablePool<Slot> slots_;
    StablePool<Extra> extras_;
    StablePool<Setter> setters_;  // value tweens; stable, as a setter may start tweens while it runs
    StablePool<Hot> nested_;      // tweens inside sequences
    std::vector<std::uint32_t> positions_;  // slot -> index into hot_ (or pending_ with kPending)
    // Identity (or target) to the first of its tweens; the rest follow
    // through the slots' intrusive links.
    TweenIndex ids_;
    TweenIndex targets_;
    std::vector<std::uint32_t> free_;
    // Running top-level tweens in start order; ended ones are dropped at the next step.
    std::vector<Hot> hot_;
    // Made during the tween phase; they join hot_ after it.
    std::vector<Hot> pending_;
    std::vector<std::uint32_t> pendingRelease_;
    std::size_t liveCount_ = 0;
    bool updating_ = false;
};

template <class F>
Tween TweenManager::value(float from, float to, float duration, F setter, Handle<Object> link) {
    return valueTween(Kind::Value, glm::vec4(from, 0, 0, 0), glm::vec4(to, 0, 0, 0), duration,
                      [f = std::move(setter)](const glm::vec4& v) { f(v.x); }, link);
}

template <class F>
Tween TweenManager::value(int from, int to, float duration, F setter, Handle<Object> link) {
    return valueTween(Kind::Value, glm::vec4(float(from), 0, 0, 0), glm::vec4(float(to), 0, 0, 0), duration,
                      [f = std::move(setter)](const glm::vec4& v) { f(static_cast<int>(std::nearbyint(v.x))); }, link);
}

template <class F>
Tween TweenManager::value(const glm::vec3& from, const glm::vec3& to, float duration, F setter, Handle<Object> link) {
    return valueTween(Kind::Value, glm::vec4(from, 0), glm::vec4(to, 0), duration,
                      [f = std::move(setter)](const glm::vec4& v) { f(glm::vec3(v)); }, link);
}

template <class F>
Tween TweenManager::value(const glm::vec4& from, const glm::vec4& to, float duration, F setter, Handle<Object> link) {
    return valueTween(Kind::Value, from, to, duration, [f = std::move(setter)](const glm::vec4& v) { f(v); }, link);
}

}  // namespace engine
