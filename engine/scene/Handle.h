#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

// Identity of a tracked thing: a slot index plus the slot's generation at the
// time the thing was registered. Generation 0 never names anything.
struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool operator==(const HandleId&) const = default;
    // Packs the identity into one integer (tween identities, hash keys).
    std::uint64_t packed() const { return (std::uint64_t(generation) << 32) | index; }
};

class Tracked;

// The table behind every handle. A slot is reused only with a new generation,
// so a handle to a destroyed thing never resolves to its successor.
class Registry {
public:
    static HandleId add(Tracked* thing);
    static void remove(HandleId id);
    static Tracked* resolve(HandleId id) {
        auto& slots = table();
        if (id.index >= slots.size()) return nullptr;
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.thing : nullptr;
    }

private:
    struct Slot {
        std::uint32_t generation = 1;
        Tracked* thing = nullptr;
    };
    // Inline, so resolving a handle (done on every crop and field access) is
    // a few loads rather than a call. Slot 0 is reserved so that a default
    // HandleId never resolves.
    static std::vector<Slot>& table() {
        static std::vector<Slot> slots(1);
        return slots;
    }
    static std::vector<std::uint32_t>& freeSlots();
};

// Base of everything a handle can point at (scene objects and components).
class Tracked {
public:
    Tracked() : id_(Registry::add(this)) {}
    virtual ~Tracked() { Registry::remove(id_); }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    HandleId handleId() const { return id_; }

private:
    HandleId id_;
};

// A reference that reads as gone once its target has been destroyed:
// `if (auto* crop = handle.get())` is a real "does it still exist" test.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* thing) : id_(thing ? static_cast<const Tracked*>(thing)->handleId() : HandleId{}) {}
    Handle(std::nullptr_t) {}

    T* get() const {
        Tracked* thing = Registry::resolve(id_);
        return thing ? static_cast<T*>(thing) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    HandleId id() const { return id_; }
    bool operator==(const Handle& other) const { return id_ == other.id_; }
    bool operator==(const T* thing) const { return get() == thing; }

    void reset() { id_ = {}; }

private:
    HandleId id_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
    std::size_t operator()(const engine::Handle<T>& h) const noexcept {
        return std::hash<std::uint64_t>{}(h.id().packed());
    }
};
