#pragma once

#include <vector>

#include "core/GameMode.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

// The front door, kModesScene: big tiles for every row of a mode table
// (UIModes), each with its drawn icon. Buttons are named for scripted play: a mode's tile by
// the mode's Name ("garden", "endless", ...), a tile of a mode's grid by the
// scene it loads, and "Back" from a grid to the tiles.
void BuildModesScene(engine::Scene& scene, const std::vector<GameMode>& modes);
// The table comes from above: the modes screen knows no mode itself.
void RegisterModesScenes(engine::Engine& engine, std::vector<GameMode> modes);
