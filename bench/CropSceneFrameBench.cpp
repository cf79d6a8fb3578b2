// Frames of the real crop scene at 720 x 1280 through SDL's offscreen driver
// (Mesa's software rasteriser on machines without a GPU): idle play, and the
// win sequence popping every crop of a full 5 x 5 board with its effects.
#if HARVEST_HAS_WINDOW
#include <cstdlib>
#include <memory>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "core/CResources.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "frontends/GameSession.h"
#include "frontends/window/GameWindow.h"
#include "frontends/window/GlRenderer.h"
#include "frontends/window/SceneRenderer.h"
#include "garden/Field.h"
#include "garden/Garden.h"
#include "ui/UICanvas.h"

namespace {

struct Window {
    std::unique_ptr<frontend::GameWindow> window;
    std::unique_ptr<frontend::GlRenderer> renderer;
    bool ok = false;
};

Window OpenWindow() {
    Window w;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return w;
    frontend::WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    w.window = frontend::GameWindow::open(settings);
    w.renderer = std::make_unique<frontend::GlRenderer>();
    w.ok = w.window && w.renderer->init();
    return w;
}

// Fills every free field and starts what a win starts: the praise, every crop
// popping 0.01 s apart, the final confetti.
void StartWinSequence() {
    Garden* garden = Garden::_instance.get();
    for (int r = 0; r < garden->Size; ++r) {
        for (int c = 0; c < garden->Size; ++c) {
            if (Field* f = garden->FieldAt(r, c); f && !f->Crop()) garden->SpawnCrop(r, c, (r + c) % 3, 1 + (r * c) % 3);
        }
    }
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

void RunFrames(benchmark::State& state, bool win) {
    engine::Log::instance().setStderrEnabled(false);
    Window w = OpenWindow();
    if (!w.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    {
        SessionOptions options;
        options.inMemory = true;
        options.seed = 5;
        options.endless = true;
        GameSession session(options);
        session.boot();
        engine::Engine& engine = session.engine();
        engine.run(1.5);
        frontend::SceneRenderer scene;
        frontend::FrameDrawList list;
        int frame = 0;
        for (auto _ : state) {
            // The sequence lasts about 1.5 s (90 frames); start it again when it is over.
            if (win && frame % 90 == 0) {
                state.PauseTiming();
                engine.run(1.0);  // let the previous pops finish
                StartWinSequence();
                state.ResumeTiming();
            }
            engine.step(1.0f / 60.0f);
            list = frontend::FrameDrawList();
            scene.build(engine, {720, 1280}, 1.0f, list);
            w.renderer->render(list, w.window->drawableSize());
            w.window->swap();
            ++frame;
        }
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    w.renderer.reset();
    w.window.reset();
    SDL_Quit();
}

void BM_CropSceneIdle(benchmark::State& state) { RunFrames(state, false); }
void BM_CropSceneWinSequence(benchmark::State& state) { RunFrames(state, true); }

}  // namespace

BENCHMARK(BM_CropSceneIdle)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CropSceneWinSequence)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
#else
int main() { return 0; }
#endif
