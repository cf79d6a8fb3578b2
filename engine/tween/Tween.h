#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/scene/Handle.h"

namespace engine {

class Object;
class TweenManager;

enum class LoopType : std::uint8_t {
    Restart,  // every loop plays from the start values again
    Yoyo,     // every second loop plays the same eased curve backwards in time
};

// What a tween can be killed or queried by: a scene object (through its
// handle, so a later object in the same slot is a different identity) or an
// arbitrary 64-bit value. The two kinds never collide.
class TweenId {
public:
    TweenId() = default;
    TweenId(const Object& object);
    TweenId(const Object* object);
    TweenId(Handle<Object> object) : TweenId(of(object.id())) {}
    explicit TweenId(std::uint64_t value) : value_(value), kind_(Kind::Value) {}
    // The identity of whatever a handle id names (generation 0: none).
    static TweenId of(HandleId id) {
        TweenId t;
        t.value_ = id.packed();
        t.kind_ = id.generation ? Kind::Object : Kind::None;
        return t;
    }

    bool isSet() const { return kind_ != Kind::None; }
    std::uint64_t value() const { return value_; }
    bool isObject() const { return kind_ == Kind::Object; }
    bool operator==(const TweenId&) const = default;

private:
    enum class Kind : std::uint8_t { None, Object, Value };
    std::uint64_t value_ = 0;
    Kind kind_ = Kind::None;
};

// A small value naming one running tween or sequence: it reads as gone
// (isActive() false, setters do nothing) once the tween has completed or been
// killed. The setters return the handle, so a tween reads as one sentence:
//   tweens.moveTo(t, target, 0.5f).setEase(Ease::OutBack).onComplete([this] { BackLF(); });
template <class Self>
class TweenHandle {
public:
    TweenHandle() = default;

    // Seconds before the tween starts; start values are read when it does.
    Self setDelay(float seconds) const;
    Self setEase(Ease ease) const;
    // `count` loops in all: 1 plays once, -1 loops forever.
    Self setLoops(int count, LoopType type = LoopType::Restart) const;
    Self setId(TweenId id) const;
    // After every update, once the new value was applied.
    Self onUpdate(std::function<void()> action) const;
    // At the end of every loop.
    Self onStepComplete(std::function<void()> action) const;
    // Once, after the final value was applied and every loop is done. Never
    // runs for a killed tween.
    Self onComplete(std::function<void()> action) const;
    // Stops the tween where it is, without completion actions.
    Self kill() const;
    bool isActive() const;

    bool operator==(const TweenHandle&) const = default;

protected:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}
    const Self& self() const { return static_cast<const Self&>(*this); }

    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;

private:
    friend class TweenManager;
    friend class Sequence;
    using TweenHandle::TweenHandle;
};

}  // namespace engine
