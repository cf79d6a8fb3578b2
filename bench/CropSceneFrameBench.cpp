// Frames of the real crop scene at 720 x 1280 through SDL's offscreen driver
// (Mesa's software rasteriser on machines without a GPU). Each frame is
// stepped, gathered, drawn, swapped and then waited for with glFinish: the
// offscreen swap returns before Mesa has drawn anything, so without the wait
// only the submission is measured. Times are wall clock per frame; the
// counters give the median and the worst frame after the first, the first
// (it compiles the shaders), and the draw calls and triangles of the last frame.
//
// On a loaded machine the wall clock wanders; instruction counts do not:
//   HARVEST_BENCH_FRAMES=60 LP_NUM_THREADS=0 valgrind --tool=callgrind --collect-atstart=no
//       build/bench/bench_CropSceneFrameBench --benchmark_filter=Full7x7
// counts only the timed frames (Mesa rasterising on the calling thread).
//
// Cases: the menu waiting over the day's first board (what a window drawing
// every frame spends on it), idle play on the 5 x 5 board, the win sequence
// popping a full 5 x 5 board, a full 7 x 7 endless board, its win sequence,
// and a bomb blast.
#if HARVEST_HAS_WINDOW
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "core/CResources.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "frontends/GameSession.h"
#include "bench/OffscreenFrames.h"
#include "frontends/window/GameWindow.h"
#include "frontends/window/GlRenderer.h"
#include "frontends/window/SceneRenderer.h"
#include "garden/Field.h"
#include "garden/Garden.h"
#include "ui/UICanvas.h"

namespace {

void FillBoard() {
    Garden* garden = Garden::_instance.get();
    for (int r = 0; r < garden->Size; ++r) {
        for (int c = 0; c < garden->Size; ++c) {
            if (Field* f = garden->FieldAt(r, c); f && !f->Crop()) garden->SpawnCrop(r, c, (r + c) % 3, 1 + (r * c) % 3);
        }
    }
}

// Grows the endless board to 7 x 7 the way its rounds do.
void GrowTo7(engine::Engine& engine) {
    Garden* garden = Garden::_instance.get();
    while (garden->Size < 7) {
        garden->Size += 1;
        garden->ExpandField();
        engine.run(1.5);
    }
}

// Fills every free field and starts what a win starts: the praise, every crop
// popping 0.01 s apart, the final confetti.
void StartWinSequence() {
    Garden* garden = Garden::_instance.get();
    FillBoard();
    if (UICanvas* canvas = UICanvas::_instance.get()) canvas->ShowAmazing();
    float delay = 0.0f;
    for (int r = 0; r < garden->Size; ++r) {
        for (int c = 0; c < garden->Size; ++c) {
            if (Field* f = garden->FieldAt(r, c)) f->PopCrop(delay, true);
            delay += 0.01f;
        }
    }
    if (engine::Camera* camera = engine::Camera::main()) {
        CResources::Instantiate("FX/FinalConfetti", camera->transform().position(), glm::quat(1, 0, 0, 0),
                                &camera->transform());
    }
}

// A bomb on the middle field of a full board: its blast and nine pops.
void StartBombBlast() {
    Garden* garden = Garden::_instance.get();
    FillBoard();
    Field* middle = garden->FieldAt(garden->Size / 2, garden->Size / 2);
    if (!middle) return;
    CResources::Instantiate("FX/ConfettiBlast", middle->transform().position() + glm::vec3(0, 0.5f, 0),
                            glm::quat(1, 0, 0, 0), &middle->transform());
    garden->DoBomb(middle);
}

enum class Case { Menu, Idle, Win5, Full7, Win7, Bomb };

void RunFrames(benchmark::State& state, Case which) {
    engine::Log::instance().setStderrEnabled(false);
    const std::unique_ptr<benchsupport::OffscreenWindow> w = benchsupport::OpenOffscreenWindow();
    if (!w->ok) {
        state.SkipWithError("no GL context");
        return;
    }
    benchsupport::FrameSamples frames;
    {
        SessionOptions options;
        options.inMemory = true;
        options.seed = 5;
        options.endless = which != Case::Menu;
        GameSession session(options);
        session.boot();
        engine::Engine& engine = session.engine();
        engine.run(1.5);
        if (which == Case::Full7 || which == Case::Win7) GrowTo7(engine);
        if (which == Case::Full7) {
            FillBoard();
            engine.run(1.0);
        }
        frontend::SceneRenderer scene;
        frontend::FrameDrawList list;
        const bool restarts = which == Case::Win5 || which == Case::Win7 || which == Case::Bomb;
        int frame = 0;
        for (auto _ : state) {
            // A sequence lasts about 1.5 s (90 frames); start it again when it is over.
            if (restarts && frame % 90 == 0) {
                engine.run(1.0);  // let the previous pops finish
                if (which == Case::Bomb) StartBombBlast(); else StartWinSequence();
            }
            CALLGRIND_TOGGLE_COLLECT;
            frames.start();
            engine.step(1.0f / 60.0f);
            list = frontend::FrameDrawList();
            scene.build(engine, {720, 1280}, 1.0f, list);
            w->renderer->render(list, w->window->drawableSize());
            w->window->swap();
            glFinish();
            CALLGRIND_TOGGLE_COLLECT;
            state.SetIterationTime(frames.stop());
            ++frame;
        }
    }
    benchsupport::ReportFrames(state, frames, w->renderer->lastStats());
}

void BM_CropSceneMenu(benchmark::State& state) { RunFrames(state, Case::Menu); }
void BM_CropSceneIdle(benchmark::State& state) { RunFrames(state, Case::Idle); }
void BM_CropSceneWinSequence(benchmark::State& state) { RunFrames(state, Case::Win5); }
void BM_CropSceneFull7x7(benchmark::State& state) { RunFrames(state, Case::Full7); }
void BM_CropSceneWin7x7(benchmark::State& state) { RunFrames(state, Case::Win7); }
void BM_CropSceneBomb(benchmark::State& state) { RunFrames(state, Case::Bomb); }


}  // namespace

// 360 frames by default: four runs of each sequence, enough for a stable median.
int main(int argc, char** argv) {
    const char* frames = std::getenv("HARVEST_BENCH_FRAMES");
    const auto iterations = static_cast<benchmark::IterationCount>(frames ? std::max(1, std::atoi(frames)) : 360);
    for (auto [name, fn] : {std::pair{"BM_CropSceneMenu", &BM_CropSceneMenu},
                            std::pair{"BM_CropSceneIdle", &BM_CropSceneIdle},
                            std::pair{"BM_CropSceneWinSequence", &BM_CropSceneWinSequence},
                            std::pair{"BM_CropSceneFull7x7", &BM_CropSceneFull7x7},
                            std::pair{"BM_CropSceneWin7x7", &BM_CropSceneWin7x7},
                            std::pair{"BM_CropSceneBomb", &BM_CropSceneBomb}}) {
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(iterations);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
#else
int main() { return 0; }
#endif
