#pragma once

#include <string>

namespace engine {
class Engine;
class Resources;
class Scene;
}  // namespace engine

struct PathLevel;

// The 24 path-puzzle level scenes, each built from its level file: the
// controller, the blocks, end actions and scenery, the camera rig and the
// screen canvas with "Play", the moves, and the end panel. A file that does
// not validate builds an error panel with "Home" instead.
void RegisterPathPuzzleScenes(engine::Engine& engine);
// Builds the level `name` from its file into `scene`.
void BuildPathPuzzleScene(engine::Scene& scene, const std::string& name);
// Builds an already parsed level (the level tool and benchmarks use this).
void BuildPathLevel(engine::Scene& scene, const PathLevel& level, int index);
// The line materials under "Props/Colors/" and the end confetti.
void RegisterPathPuzzleAssets(engine::Resources& resources);
