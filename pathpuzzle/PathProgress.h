#pragma once

#include <cstddef>
#include <string>

// The player's path-puzzle progress in the options store: the best (fewest)
// moves of every solved level under "PathBest.<level>", its most stars under
// "PathStars.<level>" and the number of levels solved under "PathSolved".
class PathProgress {
public:
    // Levels open from the start; every later one opens once one of the two
    // before it is solved, so one hard level never walls off the rest.
    static constexpr std::size_t kOpenAtStart = 2;

    // The level's best moves, or 0 while it is unsolved.
    static int Best(const std::string& level);
    // The most stars (1 to 3) the level has earned, or 0 while it is unsolved.
    static int Stars(const std::string& level);
    static int SolvedCount();
    // True once every level of the list has been solved.
    static bool AllSolved();
    // Whether the level at `index` of the play order may be played.
    static bool IsOpen(std::size_t index);
    // Keeps `moves` when it is the level's first solution or beats the best,
    // and `stars` when they beat the level's most.
    static void Record(const std::string& level, int moves, int stars = 0);
    // The line under a level's tile: "best 7 moves", or empty while unsolved.
    static std::string Badge(const std::string& level);
};
