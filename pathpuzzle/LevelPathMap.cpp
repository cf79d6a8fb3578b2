/*
 * Stores path keys by linear probing in a table whose size is a power of two, so a mask wraps the
 * index. A slot counts as used only while its stamp equals the table's, which lets Clear empty
 * everything by raising one number. Insert keeps at least half the slots free, and Find relies on
 * that to reach a free slot and stop.
 */
#include "pathpuzzle/LevelPathMap.h"

#include <bit>

std::size_t LevelPathMap::Home(int key) const {
    // Fibonacci hashing spreads the neighbouring keys of a grid row.
    const std::uint32_t h = static_cast<std::uint32_t>(key) * 2654435769u;
    return std::size_t(h) & (_slots.size() - 1);
}

void LevelPathMap::Reserve(std::size_t count) {
    const std::size_t wanted = std::bit_ceil(std::max<std::size_t>(16, count * 2));
    if (_slots.size() >= wanted) return;
    std::vector<Slot> old = std::move(_slots);
    // New slots carry stamp 0 and the stamp restarts at 1, so they read as free while the old
    // entries are inserted again.
    _slots.assign(wanted, Slot{});
    const std::uint32_t oldStamp = _stamp;
    _stamp = 1;
    _size = 0;
    for (const Slot& slot : old) {
        if (slot.stamp == oldStamp) Insert(slot.key) = slot.value;
    }
}

void LevelPathMap::Clear() {
    _size = 0;
    if (++_stamp == 0) {
        // The stamp wrapped: forget every slot for real once in four billion clears.
        for (Slot& slot : _slots) slot.stamp = 0;
        _stamp = 1;
    }
}

void LevelPathMap::Grow() { Reserve(_slots.size()); }

LevelBlockConn* LevelPathMap::Find(int key) {
    if (_slots.empty()) return nullptr;
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        Slot& slot = _slots[i];
        if (slot.stamp != _stamp) return nullptr;
        if (slot.key == key) return &slot.value;
    }
}

const LevelBlockConn* LevelPathMap::Find(int key) const { return const_cast<LevelPathMap*>(this)->Find(key); }

LevelBlockConn& LevelPathMap::Insert(int key) {
    // With 16 slots the ninth key doubles the table to 32. Growing moves the entries, so earlier
    // pointers and references become invalid.
    if ((_size + 1) * 2 > _slots.size()) Grow();
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = Home(key);
    while (_slots[i].stamp == _stamp) i = (i + 1) & mask;
    Slot& slot = _slots[i];
    slot.key = key;
    slot.stamp = _stamp;
    slot.value = LevelBlockConn{};
    ++_size;
    return slot.value;
}
