#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

// The front door, kModesScene: big tiles for every game mode (UIModes), each
// with its drawn icon. Buttons are named for scripted play: a mode's tile by
// the mode's Name ("garden", "endless", ...), a tile of a mode's grid by the
// scene it loads, and "Back" from a grid to the tiles.
void BuildModesScene(engine::Scene& scene);
void RegisterModesScenes(engine::Engine& engine);
