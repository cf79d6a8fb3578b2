#pragma once

// The hash from a tween identity (or a target's) to the first of its tweens.
// It stands apart from the manager because it knows nothing of tweens: it
// maps a TweenId to a slot number, and the manager chains the rest of the
// tweens of that identity through its own slots.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// Open addressing, linear probing, backward-shift deletion; grows at half full.
class TweenIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // `capacity` is rounded up to a power of two.
    explicit TweenIndex(std::size_t capacity);

    // The head stored for `key`, kNone when there is none. Inline: kill and
    // isTweening look up on every call, and the probe is a few instructions.
    std::uint32_t head(const TweenId& key) const {
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t i = home(key);; i = (i + 1) & mask) {
            const Entry& e = entries_[i];
            if (e.head == kNone) return kNone;
            if (e.key == key) return e.head;
        }
    }
    // kNone removes the key.
    void setHead(const TweenId& key, std::uint32_t head);
    void clear();
    std::size_t size() const { return size_; }

private:
    struct Entry {
        TweenId key;
        std::uint32_t head = kNone;  // kNone: empty
    };

    static std::uint64_t mix64(std::uint64_t x) {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        return x;
    }
    std::size_t home(const TweenId& key) const {
        const std::uint64_t salt = key.isObject() ? 0x9e3779b97f4a7c15ULL : 0;
        return static_cast<std::size_t>(mix64(key.value() ^ salt)) & (entries_.size() - 1);
    }
    void grow();

    std::vector<Entry> entries_;
    std::size_t size_ = 0;
};

}  // namespace engine
