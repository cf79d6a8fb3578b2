/*
 * Runs a level through the real game code in a short-lived engine and reads the outcome from
 * GameWorld. Both queries go through WithLevel, which builds the scene, steps one frame and hands
 * over to a callback while the world still exists.
 */
#include "pathpuzzle/PathLevelProbe.h"

#include "core/CResources.h"
#include "core/GameBase.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Random.h"
#include "engine/scene/Transform.h"
#include "pathpuzzle/GameWorld.h"
#include "pathpuzzle/LevelBlock.h"
#include "pathpuzzle/PathPuzzleScene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Loads `level` into a fresh engine and runs its first frame (the mix).
template <class Fn>
auto WithLevel(const PathLevel& level, std::uint64_t seed, Fn&& fn) {
    CResources::ClearCache();  // the cache would hold the previous engine's assets
    engine::Engine engine;
    engine.random().setSeed(seed);
    engine.registerScene("probe", [&level](engine::Scene& scene) { BuildPathLevel(scene, level, 0); });
    engine.loadScene("probe");
    engine.step(kFrame);
    // The result is held by value because the engine, and the world with it, is gone once this
    // returns; a callback must not hand back a pointer or reference into either.
    auto result = fn(engine);
    CResources::ClearCache();
    return result;
}

}  // namespace

bool PathLevelProbe::SolvedAsDesigned(const PathLevel& level) {
    PathLevel unmixed = level;
    // Changed on a copy, so the caller's level keeps its own mix setting.
    unmixed.AutoMix = false;
    return WithLevel(unmixed, 1, [](engine::Engine&) {
        GameWorld* world = GameWorld::_instance.get();
        if (!world) return false;
        world->CheckLevelPositon();
        return world->CurrentState() == GameWorld::State::Solved;
    });
}

PathLevelSolver::Layout PathLevelProbe::MixedLayout(const PathLevel& level, std::uint64_t seed) {
    return WithLevel(level, seed, [&level](engine::Engine&) {
        PathLevelSolver solver(level);
        // A cell that no block rests on stays -1, and without a world the whole layout does.
        PathLevelSolver::Layout layout(solver.Cells(), -1);
        const GameWorld* world = GameWorld::_instance.get();
        if (!world) return layout;
        // Blocks register in file order, so the n-th registered block is the file's n-th.
        const auto& blocks = world->Blocks();
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const glm::vec3 rest = blocks[b]->StartPosition();
            const int cell = solver.CellAt(rest.x, rest.z);
            if (cell >= 0) layout[std::size_t(cell)] = int(b);
        }
        return layout;
    });
}
