#pragma once

// What the frame benchmarks share: a hidden offscreen window with its GL
// renderer, and the counters each reports from its wall-clock frame times.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "frontends/window/GameWindow.h"
#include "frontends/window/GlRenderer.h"

namespace benchsupport {

struct OffscreenWindow {
    std::unique_ptr<frontend::GameWindow> window;
    std::unique_ptr<frontend::GlRenderer> renderer;
    bool ok = false;

    ~OffscreenWindow() {
        renderer.reset();
        window.reset();
        SDL_Quit();
    }
};

// ok is false when there is no video driver or GL context.
inline std::unique_ptr<OffscreenWindow> OpenOffscreenWindow() {
    auto w = std::make_unique<OffscreenWindow>();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return w;
    frontend::WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    w->window = frontend::GameWindow::open(settings);
    w->renderer = std::make_unique<frontend::GlRenderer>();
    w->ok = w->window && w->renderer->init();
    return w;
}

// Median and worst frame, the frame rate of the median, and the last
// frame's draw calls and triangles.
inline void ReportFrames(benchmark::State& state, std::vector<double> frameMs, const frontend::GlRenderer::Stats& stats) {
    if (frameMs.empty()) return;
    // The first frame compiles the shaders for each state the scene uses
    // (Mesa builds them on first draw): reported apart, once per scene.
    state.counters["first_ms"] = frameMs.front();
    if (frameMs.size() > 1) frameMs.erase(frameMs.begin());
    std::sort(frameMs.begin(), frameMs.end());
    const double median = frameMs[frameMs.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = frameMs.back();
    state.counters["fps"] = 1000.0 / median;
    state.counters["draws"] = stats.drawCalls;
    state.counters["tris"] = static_cast<double>(stats.triangles);
}

}  // namespace benchsupport
