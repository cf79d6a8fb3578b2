#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

// The puzzle scene "crop" and its endless entry "crop-endless": the garden
// board, the hand with its preview and bomb, the screen canvas with all its
// panels and widgets, and the camera rig framing the board.
inline constexpr const char* kCropScene = "crop";
inline constexpr const char* kCropEndlessScene = "crop-endless";

void BuildCropScene(engine::Scene& scene, bool endless);
void RegisterCropScenes(engine::Engine& engine);
