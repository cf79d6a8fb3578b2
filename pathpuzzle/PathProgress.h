#pragma once

#include <string>

// The player's path-puzzle progress in the options store: the best (fewest)
// moves of every solved level under "PathBest.<level>" and the number of
// levels solved under "PathSolved".
class PathProgress {
public:
    // The level's best moves, or 0 while it is unsolved.
    static int Best(const std::string& level);
    static int SolvedCount();
    // Keeps `moves` when it is the level's first solution or beats the best.
    static void Record(const std::string& level, int moves);
    // The line under a level's tile: "best 7 moves", or empty while unsolved.
    static std::string Badge(const std::string& level);
};
