// Frames of the mini puzzles at 720 x 1280 through SDL's offscreen driver
// (Mesa's software rasteriser on machines without a GPU), stepped, gathered,
// drawn, swapped and waited for with glFinish, timed by the wall clock.
//
// Cases: the towers with units always in flight (a source tapped every six
// frames), and the lock with dials always turning (the lock has 54 face
// canvases, one world-space layer each).
#if HARVEST_HAS_WINDOW
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/input/Selectable.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "frontends/GameSession.h"
#include "bench/OffscreenFrames.h"
#include "frontends/window/GameWindow.h"
#include "frontends/window/GlRenderer.h"
#include "frontends/window/SceneRenderer.h"
#include "minipuzzles/Cylinder.h"
#include "minipuzzles/Tower.h"

namespace {

// Times frames of a puzzle scene kept busy by scripted taps. RunFrames opens the offscreen window,
// boots a session on the named scene, then taps, steps, gathers and draws in a loop; TapOne
// chooses which component to tap. The frame counter links the two, setting both when a tap happens
// and whose turn it is.
template <class T>
void TapOne(engine::Engine& engine, int frame) {
    std::vector<T*> all = engine.scene().findComponents<T>();
    // Relies on each T sharing its object with a Selectable. Those whose Selectable is disabled
    // drop out, so the list can change length between taps.
    std::erase_if(all, [](T* t) { return !t->template getComponent<engine::Selectable>()->enabled(); });
    if (all.empty()) return;
    // Taps come on multiples of six, so the division moves on by one candidate per tap: with five
    // left, frame 18 picks index 3 and frame 30 wraps to 0. The empty check above keeps the modulo
    // from dividing by zero.
    T* picked = all[static_cast<std::size_t>(frame / 6) % all.size()];
    picked->template getComponent<engine::Selectable>()->select(engine::Finger{});
    picked->template getComponent<engine::Selectable>()->deselect();
}

void RunFrames(benchmark::State& state, const char* sceneName, bool towers) {
    engine::Log::instance().setStderrEnabled(false);
    const std::unique_ptr<benchsupport::OffscreenWindow> offscreen = benchsupport::OpenOffscreenWindow();
    if (!offscreen->ok) {
        state.SkipWithError("no GL context");
        return;
    }
    frontend::GameWindow* window = offscreen->window.get();
    frontend::GlRenderer* renderer = offscreen->renderer.get();
    benchsupport::FrameSamples frames;
    {
        // The inner block ends the session and scene renderer while the GL context still exists;
        // the window and renderer outlive them.
        SessionOptions options;
        options.inMemory = true;
        options.seed = 3;
        options.scene = sceneName;
        GameSession session(options);
        session.boot();
        engine::Engine& engine = session.engine();
        engine.run(0.5);
        frontend::SceneRenderer scene;
        frontend::FrameDrawList list;
        int frame = 0;
        for (auto _ : state) {
            // Tapping happens before the clock starts, so only the work it causes in later steps
            // is timed.
            if (frame % 6 == 0) {
                if (towers) TapOne<Tower>(engine, frame); else TapOne<Cylinder>(engine, frame);
            }
            frames.start();
            engine.step(1.0f / 60.0f);
            list = frontend::FrameDrawList();
            scene.build(engine, {720, 1280}, 1.0f, list);
            renderer->render(list, window->drawableSize());
            window->swap();
            glFinish();
            state.SetIterationTime(frames.stop());
            ++frame;
        }
    }
    // Reads the last frame's statistics after the session has gone, which works because the
    // renderer belongs to the outer scope.
    benchsupport::ReportFrames(state, frames, renderer->lastStats());
}

void BM_TowersInFlight(benchmark::State& state) { RunFrames(state, "towers", true); }
void BM_LockTurning(benchmark::State& state) { RunFrames(state, "lock", false); }

}  // namespace

int main(int argc, char** argv) {
    const char* frames = std::getenv("HARVEST_BENCH_FRAMES");
    // Unset gives 300 frames; text that atoi reads as 0 is raised to 1, so the loop runs at least
    // once.
    const auto iterations = static_cast<benchmark::IterationCount>(frames ? std::max(1, std::atoi(frames)) : 300);
    benchmark::RegisterBenchmark("BM_TowersInFlight", BM_TowersInFlight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(iterations);
    benchmark::RegisterBenchmark("BM_LockTurning", BM_LockTurning)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(iterations);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
#else
// Keeps the target linking when built without window support.
int main() { return 0; }
#endif
