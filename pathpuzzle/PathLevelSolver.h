#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pathpuzzle/PathLevel.h"

// The level tool's model of a level: which block stands on which grid cell,
// and whether every connector then meets one partner of its colour (the same
// rule as the game's level check). It searches the fewest swaps from a
// layout to any solved one.
class PathLevelSolver {
public:
    explicit PathLevelSolver(const PathLevel& level);

    // layout[cell] = the block standing there; cells are the blocks' designed places.
    using Layout = std::vector<int>;

    std::size_t Cells() const { return _cells.size(); }
    Layout Designed() const;
    bool IsSolved(const Layout& layout) const;
    // The cell whose designed place is nearest `position`, or -1.
    int CellAt(float x, float z) const;

    struct Answer {
        int swaps = -1;
        bool exact = false;           // breadth-first search; else the cycle bound
        std::size_t states = 0;       // layouts the search visited
        std::size_t solutions = 0;    // solved layouts among them (exact searches only)
    };
    // Exact breadth-first search over layouts (identical blocks merged) when
    // it finishes within `maxStates`; otherwise the cycle bound: the swaps
    // that put every block onto a designed place of its kind, an upper bound.
    Answer LeastSwaps(const Layout& from, std::size_t maxStates) const;
    // Swaps to the designed layout, identical blocks interchangeable (greedy cycles).
    int CycleBound(const Layout& from) const;

    // How many sweeps of the check it takes, at worst, for one incomplete
    // block to demote every block of its network in the designed layout.
    int WorstSweeps() const;

private:
    struct Conn {
        float x, z;  // local
        int color;
    };
    struct Cell {
        float x, z;
    };
    static int Key(float x, float z);

    std::vector<Cell> _cells;
    // _keys[cell][block] lists the dense key index of each of the block's
    // connectors when it stands on that cell; the search's check reads only these.
    std::vector<std::vector<std::vector<int>>> _keys;
    std::size_t _keyCount = 0;
    std::vector<std::vector<Conn>> _blocks;
    std::vector<int> _kind;  // blocks with the same connectors share a kind
};
