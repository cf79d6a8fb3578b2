/*
 * Opens an SDL window together with its OpenGL context, and one object then owns both until it is
 * destroyed. The mapping between window and drawable sizes is a cached copy, only as fresh as the
 * last refreshSize call: opening and fullscreen switches make that call themselves, other resizes
 * need it from the caller. Swapping, vsync and the GL strings work on the current context.
 */
#include "frontends/window/GameWindow.h"

#include <SDL.h>

#include "engine/scene/Log.h"
#include "frontends/window/Gl.h"

namespace frontend {

std::unique_ptr<GameWindow> GameWindow::open(const WindowSettings& settings) {
#if defined(HARVEST_GLES)
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    glm::ivec2 size = settings.size;
    SDL_Rect usable;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && std::string(driver) == "offscreen";  // its display size means nothing
#ifdef __EMSCRIPTEN__
    const bool fitToDisplay = false;  // the size asked for is the page's canvas
#else
    const bool fitToDisplay = !offscreen;
#endif
    // If the bounds cannot be read, the size asked for stands. A usable height of 1000 leaves 952
    // for the window.
    if (fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // Leave room for the title bar and panels of a desktop session.
        glm::ivec2 available{usable.w, usable.h - 48};
        size = ScreenMapping::fitWindow(size, available);
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          size.x, size.y, flags);
    if (!window) {
        engine::logError(std::string("[window] cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        engine::logError(std::string("[window] cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        // No GameWindow owns the window yet, so this failure path has to destroy it by hand.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it. Once the handles are
    // stored, the destructor releases them.
    std::unique_ptr<GameWindow> out(new GameWindow());
    out->window_ = window;
    out->context_ = context;
    out->fullscreen_ = settings.fullscreen;
    out->flushEachFrame_ = offscreen;
    // The swap interval belongs to the current context, which SDL_GL_CreateContext has just made
    // current.
    out->setVSync(settings.vsync);
    out->refreshSize();
    engine::logInfo("[window] " + std::to_string(size.x) + "x" + std::to_string(size.y) + ", " + out->glVersion() +
                    " (" + out->glRenderer() + ")");
    return out;
}

GameWindow::~GameWindow() {
    // The context goes first, while the window it was created for still exists.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

void GameWindow::refreshSize() {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // On a high-DPI display this differs from the window size: a 720x1280 window at scale 2 has
    // 1440x2560 pixels to draw.
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    mapping_ = ScreenMapping({static_cast<float>(w), static_cast<float>(h)},
                             {static_cast<float>(dw), static_cast<float>(dh)});
}

glm::ivec2 GameWindow::drawableSize() const {
    return {static_cast<int>(mapping_.drawableSize().x), static_cast<int>(mapping_.drawableSize().y)};
}

void GameWindow::setFullscreen(bool fullscreen) {
    // The flag changes only when SDL reports success, so fullscreen() keeps the old state after a
    // failed switch.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = fullscreen;
    } else {
        engine::logWarning(std::string("[window] cannot switch fullscreen: ") + SDL_GetError());
    }
    refreshSize();
}

void GameWindow::setVSync(bool on) {
    // Adaptive sync first, then plain; a driver without either runs unsynced.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    // Reached with on set only if adaptive sync was refused; with it unset, interval 0 turns
    // waiting off.
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void GameWindow::swap() {
    SDL_GL_SwapWindow(window_);
    // The offscreen swap hands Mesa nothing: without a flush its unfinished
    // frames pile up (about a megabyte each) until the process runs dry.
    if (flushEachFrame_) glFlush();
}

std::string GameWindow::glVersion() const {
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString returns null on an error, and a std::string must not be built from null.
    return v ? v : "unknown";
}

std::string GameWindow::glRenderer() const {
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return v ? v : "unknown";
}

}  // namespace frontend
