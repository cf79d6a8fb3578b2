#pragma once

#include <cstdint>
#include <vector>

#include "pathpuzzle/LevelBlockConn.h"

// The level check's map from path key to the connectors met there. Open
// addressing over a table that only grows: once it has room for a level's
// connectors, clearing and refilling it allocates nothing.
class LevelPathMap {
public:
    // Makes room for `count` keys without growing during a fill.
    void Reserve(std::size_t count);
    void Clear();
    // The entry at `key`, or nullptr.
    LevelBlockConn* Find(int key);
    const LevelBlockConn* Find(int key) const;
    // Adds an empty entry at `key` (which must be absent) and returns it.
    LevelBlockConn& Insert(int key);
    std::size_t Size() const { return _size; }

private:
    struct Slot {
        int key = 0;
        std::uint32_t stamp = 0;  // equals _stamp while the slot is in use
        LevelBlockConn value;
    };
    std::size_t Home(int key) const;
    void Grow();

    std::vector<Slot> _slots;
    std::uint32_t _stamp = 1;
    std::size_t _size = 0;
};
