#pragma once

// What the frame benchmarks share: a hidden offscreen window with its GL
// renderer, and the counters each reports from its frame times: the wall
// clock and the CPU time of the whole process. Mesa's llvmpipe rasterises on
// worker threads (LP_NUM_THREADS, one per core by default), so the wall clock
// of the main thread hides most of what a frame costs a phone's battery; run
// each benchmark with the default threads and with LP_NUM_THREADS=1
// (scripts/bench-frames.sh does both).

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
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
    // HARVEST_GROUND=mesh draws a plain ground as a mesh, to compare with its clear.
    const char* ground = std::getenv("HARVEST_GROUND");
    w->renderer->setGroundAsClear(!ground || std::string(ground) != "mesh");
    // HARVEST_UI_PROGRAMS=full draws every interface item with the full
    // interface program, to compare with the smallest program for each.
    const char* ui = std::getenv("HARVEST_UI_PROGRAMS");
    w->renderer->setSmallestUiPrograms(!ui || std::string(ui) != "full");
    return w;
}

// Wall and process CPU time of each timed frame. The CPU clock sums every
// thread of the process (Mesa's raster threads included).
class FrameSamples {
public:
    void start() {
        wallStart_ = std::chrono::steady_clock::now();
        cpuStart_ = processCpuSeconds();
    }
    // Ends the frame; returns its wall seconds (for SetIterationTime).
    double stop() {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        wallMs_.push_back(wall * 1000.0);
        cpuMs_.push_back((processCpuSeconds() - cpuStart_) * 1000.0);
        return wall;
    }
    const std::vector<double>& wallMs() const { return wallMs_; }
    const std::vector<double>& cpuMs() const { return cpuMs_; }

    static double processCpuSeconds() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

private:
    std::chrono::steady_clock::time_point wallStart_;
    double cpuStart_ = 0.0;
    std::vector<double> wallMs_;
    std::vector<double> cpuMs_;
};

// Median, 95th percentile, minimum and worst of the frames after the first
// (the first compiles the shaders for each state the scene uses, as Mesa
// builds them on first draw: reported apart), for the wall clock and for the
// process CPU; the frame rate of the median, the raster threads asked for,
// and the last frame's draw calls and triangles.
inline void ReportFrames(benchmark::State& state, const FrameSamples& frames, const frontend::GlRenderer::Stats& stats) {
    auto report = [&state](std::vector<double> ms, const std::string& prefix) {
        if (ms.empty()) return;
        state.counters[prefix + "first_ms"] = ms.front();
        if (ms.size() > 1) ms.erase(ms.begin());
        std::sort(ms.begin(), ms.end());
        state.counters[prefix + "median_ms"] = ms[ms.size() / 2];
        state.counters[prefix + "p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        state.counters[prefix + "min_ms"] = ms.front();
        state.counters[prefix + "worst_ms"] = ms.back();
    };
    if (frames.wallMs().empty()) return;
    report(frames.wallMs(), "");
    report(frames.cpuMs(), "cpu_");
    state.counters["fps"] = 1000.0 / state.counters["median_ms"];
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.counters["lp_threads"] = threads ? std::atof(threads) : -1.0;  // -1: Mesa's default (one per core)
    state.counters["draws"] = stats.drawCalls;
    state.counters["tris"] = static_cast<double>(stats.triangles);
    state.counters["ground_cleared"] = stats.groundCleared ? 1.0 : 0.0;
}

}  // namespace benchsupport
