#pragma once

#if HARVEST_HAS_WINDOW

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "frontends/window/GameWindow.h"
#include "frontends/window/GlRenderer.h"

namespace windowtest {

// One hidden offscreen window with its GL context for the whole test
// process; SDL renders through Mesa's software rasteriser without a display.
struct OffscreenGl {
    std::unique_ptr<frontend::GameWindow> window;
    std::unique_ptr<frontend::GlRenderer> renderer;

    // Never torn down: closing the last GL window unloads Mesa's driver, whose
    // own allocations the leak checker would then report.
    // Tests that open a window of their own leave its context current, or none
    // once it is closed, so every use makes this one's current again.
    static OffscreenGl& get() {
        static OffscreenGl* gl = new OffscreenGl();
        if (gl->ok()) SDL_GL_MakeCurrent(gl->window->sdl(), gl->window->glContext());
        return *gl;
    }
    bool ok() const { return window && renderer; }

private:
    OffscreenGl() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Rasterise on this thread: the leak checker stops every thread at exit,
        // and its tracer has crashed now and then on the rasteriser's thread per
        // core (ctest already runs a process per core, so they buy no speed).
        setenv("LP_NUM_THREADS", "0", 0);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
        frontend::WindowSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        window = frontend::GameWindow::open(settings);
        if (!window) return;
        renderer = std::make_unique<frontend::GlRenderer>();
        if (!renderer->init()) renderer.reset();
    }
};

struct Rgba {
    int r, g, b, a;
};

// A read-back frame with pixel access in framebuffer pixels, top row first.
struct Frame {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> pixels;

    Rgba at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // Fraction of pixels in [x0, x1) x [y0, y1) close to the colour.
    double share(int x0, int y0, int x1, int y1, Rgba colour, int tolerance) const {
        int hits = 0, total = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Rgba p = at(x, y);
                ++total;
                if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                    std::abs(p.b - colour.b) <= tolerance) {
                    ++hits;
                }
            }
        }
        return total ? static_cast<double>(hits) / total : 0.0;
    }
};

}  // namespace windowtest

#endif
