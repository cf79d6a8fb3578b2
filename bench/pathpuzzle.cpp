// The path puzzle on its largest level ("city2", 30 blocks): one level check
// (goal under 10 us, and no heap allocation after the first check), and a
// level load: parse, validate and build the scene (goal under 2 ms).
#include <cmath>
#include <cstdlib>
#include <string>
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

// A level file of `blocks` blocks on a square board, each with one line and
// a connector at either end, as a level editor would write it.
std::string GeneratedLevel(std::size_t blocks) {
    const std::size_t side = std::size_t(std::ceil(std::sqrt(double(blocks))));
    std::string text = R"({"name":"big","grid":2,"blocks":[)";
    for (std::size_t i = 0; i < blocks; ++i) {
        const std::string x = std::to_string(2 * (i % side)), z = std::to_string(2 * (i / side));
        text += (i ? "," : "") + std::string(R"({"name":"b)") + std::to_string(i) + R"(","position":[)" + x + ",0," +
                z + R"(],"lines":[{"color":"Yellow","from":[-1,0],"to":[1,0]}],"connectors":[)" +
                R"({"color":"Yellow","position":[-1,0],"line":0},{"color":"Yellow","position":[1,0],"line":0}]})";
    }
    return text + "]}";
}

// Parse and validate across sizes up to the cap: the time per block stays
// flat (linear load), and a file at the cap still loads.
void BM_LevelParseBlocks(benchmark::State& state) {
    const std::size_t blocks = std::size_t(state.range(0));
    const std::string text = GeneratedLevel(blocks);
    if (text.size() > PathLevel::kMaxFileBytes) {
        state.SkipWithError("the generated level is past the file cap");
        return;
    }
    const long before = benchsupport::AllocationCount();
    for (auto _ : state) {
        PathLevel::Result r = PathLevel::Parse(text, "big.json");
        if (!r.Level || r.Level->Blocks.size() != blocks) {
            state.SkipWithError(r.Errors.empty() ? "the level did not load" : r.Errors.front().c_str());
            return;
        }
        benchmark::DoNotOptimize(r);
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = double(text.size());
    state.counters["allocs/block"] =
        double(benchsupport::AllocationCount() - before) / double(state.iterations()) / double(blocks);
}
BENCHMARK(BM_LevelParseBlocks)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(int(PathLevel::kMaxBlocks))
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The same levels built into a scene as the game loads them (blocks,
// connectors, lines and their meshes): linear in the blocks too.
void BM_LevelBuildBlocks(benchmark::State& state) {
    engine::Log::instance().setStderrEnabled(false);
    const std::size_t blocks = std::size_t(state.range(0));
    const PathLevel::Result parsed = PathLevel::Parse(GeneratedLevel(blocks), "big.json");
    if (!parsed.Level) {
        state.SkipWithError("the level did not load");
        return;
    }
    PathLevel level = *parsed.Level;
    level.AutoMix = false;
    for (auto _ : state) {
        state.PauseTiming();
        CResources::ClearCache();
        auto engine = std::make_unique<engine::Engine>();
        engine->registerScene("big", [&level](engine::Scene& scene) { BuildPathLevel(scene, level, 0); });
        state.ResumeTiming();
        engine->loadScene("big");
        engine->step(kFrame);
        state.PauseTiming();
        if (!GameWorld::_instance.get() || GameWorld::_instance->Blocks().size() != blocks)
            state.SkipWithError("the level did not build");
        engine.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    CResources::ClearCache();
}
BENCHMARK(BM_LevelBuildBlocks)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(int(PathLevel::kMaxBlocks))
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
