// The path puzzle on its largest level ("city2", 30 blocks): one level check
// (goal under 10 us, and no heap allocation after the first check), and a
// level load: parse, validate and build the scene (goal under 2 ms).
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "core/CResources.h"
#include "core/GameBase.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "pathpuzzle/GameWorld.h"
#include "pathpuzzle/PathLevel.h"
#include "pathpuzzle/PathPuzzleScene.h"

namespace {

constexpr const char* kLargest = "city2";
constexpr float kFrame = 1.0f / 60.0f;

// The mixed largest level, loaded and started (the mix leaves it unsolved).
void BM_LevelCheckLargest(benchmark::State& state) {
    engine::Log::instance().setStderrEnabled(false);
    CResources::ClearCache();
    engine::Engine engine;
    engine.random().setSeed(1);
    RegisterPathPuzzleScenes(engine);
    engine.loadScene(kLargest);
    engine.step(kFrame);
    GameWorld* world = GameWorld::_instance.get();
    if (!world || world->Blocks().size() != 30) {
        state.SkipWithError("the largest level did not load");
        return;
    }
    world->StartGame();
    world->CheckLevelPositon();  // the first check may size what it keeps
    if (world->CurrentState() != GameWorld::State::Idle) {
        state.SkipWithError("the mixed level is not in play");
        return;
    }
    const long before = benchsupport::AllocationCount();
    for (auto _ : state) {
        world->CheckLevelPositon();
        benchmark::ClobberMemory();
    }
    state.counters["allocs/check"] =
        benchmark::Counter(double(benchsupport::AllocationCount() - before) / double(state.iterations()));
    CResources::ClearCache();
}
BENCHMARK(BM_LevelCheckLargest);

// Parse and validate the file alone.
void BM_LevelParseLargest(benchmark::State& state) {
    for (auto _ : state) {
        PathLevel::Result r = PathLevel::Load(PathLevel::FileFor(kLargest));
        if (!r.Level) {
            state.SkipWithError("the largest level does not validate");
            return;
        }
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LevelParseLargest)->Unit(benchmark::kMicrosecond);

// Parse, validate and build: the level scene made into a fresh engine.
void BM_LevelLoadLargest(benchmark::State& state) {
    engine::Log::instance().setStderrEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        CResources::ClearCache();
        auto engine = std::make_unique<engine::Engine>();
        RegisterPathPuzzleScenes(*engine);
        state.ResumeTiming();
        engine->loadScene(kLargest);  // the first scene loads at once
        state.PauseTiming();
        if (!GameWorld::_instance.get()) state.SkipWithError("the largest level did not load");
        engine.reset();
        state.ResumeTiming();
    }
    CResources::ClearCache();
}
BENCHMARK(BM_LevelLoadLargest)->Unit(benchmark::kMicrosecond);

// The same level reloaded as "Retry" does it: the old scene goes first.
void BM_LevelReloadLargest(benchmark::State& state) {
    engine::Log::instance().setStderrEnabled(false);
    CResources::ClearCache();
    engine::Engine engine;
    RegisterPathPuzzleScenes(engine);
    engine.loadScene(kLargest);
    engine.step(kFrame);
    for (auto _ : state) {
        engine.loadScene(kLargest);
        engine.step(0.0f);  // the load lands at the end of this frame
    }
    if (!GameWorld::_instance.get()) state.SkipWithError("the largest level did not load");
    CResources::ClearCache();
}
BENCHMARK(BM_LevelReloadLargest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
