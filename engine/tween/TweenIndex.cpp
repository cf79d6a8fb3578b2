/*
 * Stores one head slot per key in a flat table whose size is a power of two, so a mask wraps each
 * probe. Inserting, replacing and removing go through setHead(); grow() refills a doubled table
 * through it too. A probe stops only at the key or an empty entry, so the table must keep empty
 * entries.
 */
#include "engine/tween/TweenIndex.h"

#include <algorithm>
#include <bit>

namespace engine {

TweenIndex::TweenIndex(std::size_t capacity) : entries_(std::bit_ceil(capacity)) {}

void TweenIndex::setHead(const TweenId& key, std::uint32_t head) {
    const std::size_t mask = entries_.size() - 1;
    std::size_t i = home(key);
    for (;; i = (i + 1) & mask) {
        if (entries_[i].head == kNone || entries_[i].key == key) break;
    }
    Entry& e = entries_[i];
    if (head != kNone) {
        if (e.head == kNone) {
            e.key = key;
            ++size_;
        }
        e.head = head;
        if (size_ * 2 > entries_.size()) grow();
        return;
    }
    if (e.head == kNone) return;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    --size_;
    std::size_t hole = i;
    for (std::size_t j = (hole + 1) & mask; entries_[j].head != kNone; j = (j + 1) & mask) {
        const std::size_t h = home(entries_[j].key);
        // Move an entry only if the hole lies on its probe path. With mask 7, hole 6 and j 0, home
        // 5 gives 3 >= 2 and moves; home 7 gives 1 >= 2 and stays.
        if (((j - h) & mask) >= ((j - hole) & mask)) {
            entries_[hole] = entries_[j];
            hole = j;
        }
    }
    entries_[hole] = Entry{};
}

void TweenIndex::grow() {
    std::vector<Entry> old(entries_.size() * 2);
    old.swap(entries_);
    size_ = 0;
    for (const Entry& e : old) {
        if (e.head != kNone) setHead(e.key, e.head);
    }
}

void TweenIndex::clear() {
    std::fill(entries_.begin(), entries_.end(), Entry{});
    size_ = 0;
}

}  // namespace engine
