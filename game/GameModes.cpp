/*
 * Holds the fixed table of game modes and finds a row in it by exact name.
 */
#include "game/GameModes.h"

#include "core/GameBase.h"
#include "minipuzzles/MiniPuzzleProgress.h"
#include "pathpuzzle/PathLevelList.h"
#include "physics/PhysicsProgress.h"

const std::vector<GameMode>& GameModes() {
    // Built on the first call and kept until the program exits, so the reference returned here and
    // the row pointers from FindGameMode stay valid between calls.
    static const std::vector<GameMode> modes = {
        {"garden", "Garden days", "sprout", "crop", {}, {}},
        {"endless", "Endless garden", "infinity", "crop-endless", {}, {}},
        // The path puzzle's own level list stands between the tile and its levels.
        {"pathpuzzle", "Path puzzle", "path", kPathLevelListScene, {}, {}},
        {"physics", "Physics playground", "ball", "ball", {"ball", "jumper", "boats", "pendulum", "paint"},
         &PhysicsProgress::Badge},
        {"minipuzzles", "Mini puzzles", "dial", "towers", {"towers", "lock"}, &MiniPuzzleProgress::Badge},
    };
    return modes;
}

const GameMode* FindGameMode(const std::string& name) {
    for (const GameMode& mode : GameModes()) {
        if (mode.Name == name) return &mode;
    }
    return nullptr;
}
