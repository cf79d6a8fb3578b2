#pragma once

namespace engine {
class Engine;
class Resources;
class Scene;
}  // namespace engine

// The two small puzzles: "towers" (colour mixing) and "lock" (the dial lock).
inline constexpr const char* kTowersScene = "towers";
inline constexpr const char* kLockScene = "lock";

// The flying piece of the towers, registered as the template "Unit".
void RegisterMiniPuzzleAssets(engine::Resources& resources);
void BuildTowersScene(engine::Scene& scene);
void BuildLockScene(engine::Scene& scene);
// The puzzles' sounds (taps, landings, dial clicks, the lock opening).
void RegisterMiniPuzzleSounds();
void RegisterMiniPuzzleScenes(engine::Engine& engine);
