#include "frontends/window/WindowApp.h"

#include "engine/ui/LogConsole.h"
#include "engine/scene/Scene.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/audio/AudioOutput.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

namespace frontend {

WindowApp::WindowApp(engine::Engine& engine) : engine_(engine) {}

WindowApp::~WindowApp() {
    if (engine::AudioOutput::current() == &audio_.mixer()) engine::AudioOutput::setCurrent(nullptr);
    console_.shutdown();
    audio_.close();
    input_.reset();
    renderer_.reset();
    window_.reset();
    if (sdlStarted_) SDL_Quit();
}

bool WindowApp::displayAvailable(std::string* why) {
#ifdef __EMSCRIPTEN__
    (void)why;
    return true;  // the page's canvas
#endif
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) return true;
    if (why) *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
}

WindowOpenResult WindowApp::open(const WindowRunOptions& options) {
    options_ = options;
    std::string why;
    if (!displayAvailable(&why)) {
        engine::logInfo("[window] no display: " + why);
        return WindowOpenResult::NoDisplay;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");   // the mouse stays the mouse
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");   // touches also move the mouse; WindowInput skips those
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // SDL started by someone else (a test's own window) is theirs to shut down.
    const bool sdlWasRunning = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::logInfo(std::string("[window] no display: ") + SDL_GetError());
        return WindowOpenResult::NoDisplay;
    }
    sdlStarted_ = !sdlWasRunning;
    // Optional devices: each may be missing on a desktop.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    // The sound switch holds from the first sample, before anything plays.
    const bool muted = soundOn && !soundOn();
    if (options_.sound && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && audio_.open(muted)) {
        engine::AudioOutput::setCurrent(&audio_.mixer());
    }

    window_ = GameWindow::open(options_.window);
    if (!window_) return WindowOpenResult::Failed;
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->init()) return WindowOpenResult::Failed;
    input_ = std::make_unique<WindowInput>(engine_, window_.get());
    input_->openDevices();
    input_->onPause = [this](bool paused) {
        if (paused) audio_.stopAll();
        if (onPause) onPause(paused);
    };
    console_.init(window_->sdl(), window_->glContext());
    if (!buildFrame) {
        buildFrame = [this](FrameDrawList& list, const ScreenMapping& mapping) {
            sceneRenderer_.build(engine_, mapping.screenSize(), mapping.pixelRatio(), list);
        };
    }
    timer_ = FrameTimer();
    return WindowOpenResult::Opened;
}

void WindowApp::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        quit_ = true;
        return;
    }
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        switch (event.key.keysym.sym) {
            case SDLK_F11:
                window_->setFullscreen(!window_->fullscreen());
                input_->setMapping(window_->mapping());
                return;
            case SDLK_ESCAPE:
                if (console_.isOpen()) {
                    console_.close();
                    return;
                }
                break;  // the game's Back (F11 leaves full screen)
            case SDLK_F12:
                renderer_->saveScreenshot("screenshot-" + std::to_string(++screenshotCount_) + ".png",
                                          window_->drawableSize());
                return;
            default:
                break;
        }
    }
    if (console_.handleEvent(event)) return;
    input_->handle(event);
}

void WindowApp::applyApplicationSettings() {
#ifdef __EMSCRIPTEN__
    // The browser paces the frames by its animation frames; nothing to switch.
    if (window_) return;
#endif
    const int vsync = engine_.application().vSyncCount;
    if (vsync != vSyncApplied_ && !options_.fixedStep) {
        window_->setVSync(vsync > 0);
        vSyncApplied_ = vsync;
    }
}

void WindowApp::drawScene() {
    drawList_ = FrameDrawList();
    if (buildFrame) buildFrame(drawList_, window_->mapping());
    renderer_->render(drawList_, window_->drawableSize());
}

bool WindowApp::saveScreenshotNow(const std::string& path) {
    if (!window_) return false;
    drawScene();
    return renderer_->saveScreenshot(path, window_->drawableSize());
}

bool WindowApp::frame() {
    if (!window_ || quit_) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    if (quit_) return false;
    applyApplicationSettings();
    input_->publish();
    if (soundOn) audio_.setMuted(!soundOn());

    if (beforeFrame) beforeFrame();
    if (quit_) return false;
    const double real = timer_.tick();
    const float dt = options_.fixedStep ? 1.0f / 60.0f : static_cast<float>(real);
    if (options_.stepsEngine) engine_.step(framesDone_ == 0 && !options_.fixedStep ? 0.0f : dt);
    syncConsole();

    drawScene();
    console_.render(static_cast<float>(timer_.fps()));
    ++framesDone_;

    const bool last = options_.frames > 0 && framesDone_ >= options_.frames;
    if (last && !options_.screenshotPath.empty()) {
        renderer_->saveScreenshot(options_.screenshotPath, window_->drawableSize());
    }
    window_->swap();
    if (framesDone_ == 1) {
        firstFrameSeconds_ = FrameTimer::secondsSinceProcessStart();
        engine::logInfo("[window] first frame after " + std::to_string(static_cast<int>(firstFrameSeconds_ * 1000.0)) + " ms");
    }

    // Without vertical sync, the game's frame-rate target sets the pace.
    const int target = engine_.application().targetFrameRate;
#ifdef __EMSCRIPTEN__
    const bool paced = true;  // by the browser's animation frames: a sleep here would only block the page
#else
    const bool paced = options_.fixedStep;
#endif
    if (!paced && target > 0 && engine_.application().vSyncCount <= 0) {
        const double budget = 1.0 / target;
        const double used = timer_.secondsSinceTick();
        if (used < budget) SDL_Delay(static_cast<Uint32>((budget - used) * 1000.0));
    }
    return !last;
}

// The game's debug button opens the scene's console component; the window
// draws it and closing the window's console closes the component again.
void WindowApp::syncConsole() {
    engine::LogConsole* component = engine_.scene().findComponent<engine::LogConsole>(true);
    if (!component) component = engine_.persistentScene().findComponent<engine::LogConsole>(true);
    if (!component) return;
    if (component->isOpen() && !consoleShownFor_) {
        console_.open();
        consoleShownFor_ = true;
    } else if (consoleShownFor_ && !console_.isOpen()) {
        component->close();
        consoleShownFor_ = false;
    } else if (!component->isOpen() && console_.isOpen() && consoleShownFor_) {
        console_.close();
        consoleShownFor_ = false;
    }
}

int WindowApp::run() {
    while (frame()) {
    }
    return 0;
}

}  // namespace frontend
