// Frames of a small lit scene with an interface label at 720 x 1280 through
// SDL's offscreen driver (Mesa's software rasteriser on machines without a GPU).
// Every frame waits for Mesa to finish (glFinish after the swap) and is timed
// by the wall clock; the counters give the median and worst frame.
#if HARVEST_HAS_WINDOW
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>
#include <memory>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "bench/OffscreenFrames.h"
#include "frontends/window/GameWindow.h"
#include "frontends/window/GlRenderer.h"
#include "frontends/window/SceneRenderer.h"

// Times the drawing of a fixed scene: a 6 x 6 grid of tiles, each with a sphere above it, a camera
// and one text label. The scene is built once; each timed frame then gathers it into a draw list,
// renders, swaps and waits for GL. The engine is never stepped, so the figures leave out game
// logic and physics.
static void BM_WindowFrame(benchmark::State& state) {
    engine::Log::instance().setStderrEnabled(false);
    const std::unique_ptr<benchsupport::OffscreenWindow> offscreen = benchsupport::OpenOffscreenWindow();
    if (!offscreen->ok) {
        state.SkipWithError("no GL context");
        return;
    }
    // The raw pointers are borrowed from offscreen, which is declared first and so destroyed last,
    // after the engine and scene renderer below.
    frontend::GameWindow* window = offscreen->window.get();
    frontend::GlRenderer* renderer = offscreen->renderer.get();
    engine::Engine engine;
    auto& cam = engine.scene().createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 9, -6});
    // Must follow setPosition, since the direction to the origin depends on where the camera
    // stands.
    cam.transform().lookAt({0, 0, 0});
    cam.addComponent<engine::Camera>();
    // One material is shared by all 36 tiles and the other by all 36 spheres, so the scene has 72
    // meshes but two materials.
    auto soil = std::make_shared<engine::Material>("Soil", engine::Color(0.55f, 0.38f, 0.24f, 1));
    auto crop = std::make_shared<engine::Material>("Crop", engine::Color(0.23f, 0.48f, 0.84f, 1));
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            auto& tile = engine.scene().createObject("Tile");
            // Subtracting 2.5 centres the grid on the origin, where the camera looks: indices 0 to
            // 5 become -2.5 to 2.5.
            tile.transform().setPosition({c - 2.5f, 0, r - 2.5f});
            tile.transform().setLocalScale({0.92f, 0.2f, 0.92f});
            auto& m = tile.addComponent<engine::MeshRenderer>();
            m.setMesh(engine::MeshKind::RoundedBox);
            m.setSharedMaterial(soil);
            auto& fruit = engine.scene().createObject("Crop");
            fruit.transform().setPosition({c - 2.5f, 0.4f, r - 2.5f});
            fruit.transform().setLocalScale(glm::vec3(0.6f));
            auto& f = fruit.addComponent<engine::MeshRenderer>();
            f.setMesh(engine::MeshKind::Sphere);
            f.setSharedMaterial(crop);
        }
    }
    auto& canvas = engine.scene().createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& label = engine.scene().createObject("Label", &canvas);
    label.addComponent<engine::RectTransform>().setSizeDelta({600, 120});
    label.addComponent<engine::Text>().setText("LEVEL 3");
    frontend::SceneRenderer scene;
    frontend::FrameDrawList list;
    benchsupport::FrameSamples frames;
    for (auto _ : state) {
        frames.start();
        // Starts every frame from an empty list; replacing the old one is part of the timed work.
        list = frontend::FrameDrawList();
        scene.build(engine, {720, 1280}, 1.0f, list);
        renderer->render(list, window->drawableSize());
        window->swap();
        glFinish();
        state.SetIterationTime(frames.stop());
    }
    // Reported once after the loop, so the draw and triangle counts are those of the last frame.
    benchsupport::ReportFrames(state, frames, renderer->lastStats());
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);
#endif

// Stands outside the window condition, so a build without it still has a main, with no benchmark
// registered here.
BENCHMARK_MAIN();
