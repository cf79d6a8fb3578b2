// Frame cost of the physics playground's scenes, engine and game only (no
// rendering), with the physics step inside; and the pendulum's own
// integrator, 100 of them per physics step.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "core/CResources.h"
#include "core/GameBase.h"
#include "engine/input/Input.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "frontends/GameSession.h"
#include "physics/Pendulum.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One frame of a scene in play. The stick is held the way each scene is
// played (the ball hops, the jumper runs, the boat is steered); the
// measurement starts a second in, once the start-up work is done, and the
// scene is reloaded whenever its level ends so every frame is a frame of play.
void SceneFrame(benchmark::State& state, const std::string& scene, engine::DirectionInput stick, bool throwing = false) {
    engine::Log::instance().setStderrEnabled(false);
    GameBase::ResetForTests();
    CResources::ClearCache();
    SessionOptions options;
    options.inMemory = true;
    options.seed = 3;
    options.scene = scene;
    auto session = std::make_unique<GameSession>(options);
    session->boot();
    engine::Engine& engine = session->engine();
    engine::Input::setDirection(engine::DirectionSource::Script, stick);
    engine.run(1.0, kFrame);
    int frame = 0;
    for (auto _ : state) {
        // A throw every second: a finger drags for half a second and lets go.
        if (throwing) {
            const int phase = frame++ % 60;
            if (phase == 0) engine.touch().fingerDown(0, {360.0f, 900.0f});
            if (phase > 0 && phase < 30) engine.touch().fingerMove(0, {360.0f - float(phase), 900.0f - 8.0f * float(phase)});
            if (phase == 30) engine.touch().fingerUp(0);
        }
        engine.step(kFrame);
        if (GameBase::LevelFinished()) {
            state.PauseTiming();
            engine.loadScene(scene);
            engine.run(1.0, kFrame);
            state.ResumeTiming();
        }
    }
    engine::Input::reset();
    session.reset();
    GameBase::ResetForTests();
    CResources::ClearCache();
}

void BM_BallFrame(benchmark::State& state) { SceneFrame(state, "ball", {-1.0f, 1.0f, true}); }
void BM_JumperFrame(benchmark::State& state) { SceneFrame(state, "jumper", {0.0f, 1.0f, true}); }
void BM_BoatsFrame(benchmark::State& state) { SceneFrame(state, "boats", {0.3f, -0.3f, true}); }
void BM_PendulumFrame(benchmark::State& state) { SceneFrame(state, "pendulum", {}); }
void BM_PaintFrame(benchmark::State& state) { SceneFrame(state, "paint", {}); }
void BM_PaintFrameThrowing(benchmark::State& state) { SceneFrame(state, "paint", {}, true); }
BENCHMARK(BM_BallFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumperFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoatsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PendulumFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFrameThrowing)->Unit(benchmark::kMicrosecond);

// 100 pendulums swinging; each iteration is one physics step (two 0.01 s
// sub-steps for each pendulum, the bob and rope written), in an engine with
// nothing else in it.
void BM_HundredPendulumsPhysicsStep(benchmark::State& state) {
    engine::Log::instance().setStderrEnabled(false);
    engine::Engine engine;
    for (int i = 0; i < 100; ++i) {
        engine::Scene& scene = engine.scene();
        engine::Object& pivot = scene.createObject("Pivot");
        pivot.transform().setPosition({float(i), 5.0f, 0.0f});
        engine::Object& bob = scene.createObject("Bob");
        bob.transform().setPosition({float(i) + 1.0f, 3.5f, 0.0f});
        auto& p = scene.createObject("Pendulum").addComponent<Pendulum>();
        p.Pivot = &pivot;
        p.Bob = &bob;
    }
    const float fixed = engine.time().fixedDeltaTime;
    engine.step(fixed);
    for (auto _ : state) engine.step(fixed);
    state.counters["pendulums"] = 100;
}
BENCHMARK(BM_HundredPendulumsPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
