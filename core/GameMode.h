#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

// One way into the game, as a tile of the "modes" scene shows it. A mode is
// open once its entry scene is registered; until then its tile reads
// "coming soon" and cannot be entered. The rows themselves are the game's
// mode table (game/GameModes.h), above every mode.
struct GameMode {
    std::string Name;        // stable key, e.g. "garden"
    std::string Title;       // the tile's caption
    std::string Icon;        // which drawn icon the tile carries
    std::string EntryScene;  // the scene the tile loads
    // The mode's own scenes (levels, prototypes), when it has more than one:
    // the tile then opens a grid of them. Empty: the tile loads EntryScene.
    std::vector<std::string> Scenes;
    // A short line of progress under a scene's tile (for example its best
    // moves), or empty; unset for modes that keep no progress.
    std::function<std::string(const std::string& scene)> Badge;

    bool Available(const engine::Engine& engine) const;
};

// The scene with a tile for every mode; Home buttons return here.
inline constexpr const char* kModesScene = "modes";
