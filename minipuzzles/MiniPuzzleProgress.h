#pragma once

#include <string>

// The mini puzzles' progress as the modes screen reads it: every deal has
// its own par, so a puzzle's best is the fewest moves over par and the most
// stars (see SceneRecord).
class MiniPuzzleProgress {
public:
    // The line under a puzzle's tile: "best at par ★★★", or empty before a win.
    static std::string Badge(const std::string& scene);
};
