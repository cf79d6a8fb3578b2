#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "frontends/window/ScreenMapping.h"

struct SDL_Window;

namespace frontend {

struct WindowSettings {
    std::string title = "Harvest Day";
    glm::ivec2 size{720, 1280};  // portrait reference; shrunk to fit smaller displays
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;         // tests and screenshots need no visible window
};

// The SDL window with its OpenGL context (3.3 core on desktop). Create after
// SDL_Init(SDL_INIT_VIDEO); one per process.
class GameWindow {
public:
    // Returns nullptr (and logs why) when no window or context can be made.
    static std::unique_ptr<GameWindow> open(const WindowSettings& settings);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }

    // Reads the window and drawable sizes again (after a resize event).
    void refreshSize();
    const ScreenMapping& mapping() const { return mapping_; }
    glm::ivec2 drawableSize() const;

    void setFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    void setVSync(bool on);
    // Shows the frame; on the offscreen driver also flushes it to Mesa.
    void swap();

    // The GL version string the context reports.
    std::string glVersion() const;
    std::string glRenderer() const;

private:
    GameWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool flushEachFrame_ = false;  // the offscreen driver
    ScreenMapping mapping_;
};

}  // namespace frontend
