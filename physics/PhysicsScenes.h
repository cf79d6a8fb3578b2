#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

// The physics playground's scenes: "ball" (the hopping ball's stairs),
// "jumper" (pads, coins, switches, lifts and the finish), "boats" (a lake, a
// river and a ship), "pendulum" and "paint" (throwing paint balls).
inline constexpr const char* kBallScene = "ball";
inline constexpr const char* kJumperScene = "jumper";
inline constexpr const char* kBoatsScene = "boats";
inline constexpr const char* kPendulumScene = "pendulum";
inline constexpr const char* kPaintScene = "paint";

void BuildBallScene(engine::Scene& scene);
void BuildJumperScene(engine::Scene& scene);
void BuildBoatsScene(engine::Scene& scene);
void BuildPendulumScene(engine::Scene& scene);
void BuildPaintScene(engine::Scene& scene);
// The playground's sounds (hops, landings, coins, pads, switches, lifts, splashes, the rope, paint).
void RegisterPhysicsSounds();
void RegisterPhysicsScenes(engine::Engine& engine);
