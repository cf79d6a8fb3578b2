#pragma once

#include <cstdint>

#include "pathpuzzle/PathLevel.h"
#include "pathpuzzle/PathLevelSolver.h"

// Plays a level file in a private engine, without a window: the game's own
// level check on its designed layout, and the layout its seeded mix deals.
// Needs no engine to exist, and leaves none behind.
class PathLevelProbe {
public:
    // Whether CheckLevelPositon finds the unmixed level solved.
    static bool SolvedAsDesigned(const PathLevel& level);
    // Where the game's mix with this seed puts every block, as the solver's layout.
    static PathLevelSolver::Layout MixedLayout(const PathLevel& level, std::uint64_t seed);
};
