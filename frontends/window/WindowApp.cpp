#include "frontends/window/WindowApp.h"

#include "engine/ui/LogConsole.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <SDL.h>

#include "engine/audio/AudioOutput.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

namespace frontend {

namespace {
// Drivers without a way to block on their events (offscreen, dummy) make
// SDL_WaitEventTimeout poll every millisecond, a thousand wake-ups a second;
// the window waits on this instead, woken by wakeFromAnyThread.
std::mutex wakeMutex;
std::condition_variable wakeSignal;
bool wakePending = false;

bool DriverCanWait() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// A sleep longer than this is not caught up by the game clock step by step
// (an hour in the background would otherwise run as thousands of steps).
constexpr double kLongestCatchUpSeconds = 60.0;
}  // namespace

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
    // A window that steps the game in real time opens its sound device after
    // the first frame is on screen (it takes tens of milliseconds); fixed
    // frames and scripted play open it first, so what they record starts
    // with the first frame.
    audioPending_ = options_.sound && options_.stepsEngine && !options_.fixedStep;
    if (options_.sound && !audioPending_) openAudio();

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
    // A run of a counted number of frames (a screenshot, a recording) draws
    // every one as it always did: its length in real time is part of it.
    pacer_ = FramePacer(options_.alwaysDraw || options_.frames > 0);
    return WindowOpenResult::Opened;
}

void WindowApp::openAudio() {
    // The sound switch holds from the first sample, before anything plays.
    const bool muted = soundOn && !soundOn();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && audio_.open(muted)) {
        engine::AudioOutput::setCurrent(&audio_.mixer());
    }
}

void WindowApp::wakeFromAnyThread() {
    // SDL_PushEvent is safe from any thread; before SDL starts it just fails.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
    {
        std::lock_guard lock(wakeMutex);
        wakePending = true;
    }
    wakeSignal.notify_one();
}

void WindowApp::handleEvent(const SDL_Event& event) {
    eventsThisFrame_ = true;
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                exposed_ = true;
                break;
            default:
                break;
        }
    }
    if (event.type == SDL_USEREVENT) return;
    if (event.type == SDL_DROPFILE) {
        if (event.drop.file) {
            const std::string path = event.drop.file;
            SDL_free(event.drop.file);
            if (onDropFile) onDropFile(path);
        }
        exposed_ = true;  // the answer shows on screen
        return;
    }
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

void WindowApp::waitForEvents() {
    slept_ = false;
#ifdef __EMSCRIPTEN__
    return;  // the browser calls each frame; a wait here would freeze the page
#endif
    const double wait = pacer_.waitSeconds();
    if (!pacer_.asleep() || !realTime()) return;
    slept_ = true;
    if (wait <= 0.0) return;
    const int ms = static_cast<int>(std::ceil(wait * 1000.0));
    if (DriverCanWait()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, ms) == 1) handleEvent(event);
        return;
    }
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    std::unique_lock lock(wakeMutex);
    wakeSignal.wait_for(lock, std::chrono::milliseconds(ms), [] { return wakePending; });
    wakePending = false;
}

void WindowApp::stepEngine(double realSeconds) {
    if (!options_.stepsEngine) return;
    if (options_.fixedStep) {
        engine_.step(1.0f / 60.0f);
        return;
    }
    if (framesDone_ == 0) {
        engine_.step(0.0f);
        return;
    }
    // After a sleep the game clock catches up in the frames it would have
    // run awake, so the play clock, delayed calls and anything easing by the
    // frame time come out as they would have drawn every frame.
    if (!slept_) {
        engine_.step(static_cast<float>(realSeconds));
        return;
    }
    constexpr double kFrame = 1.0 / 60.0;
    double left = std::min(realSeconds, kLongestCatchUpSeconds);
    while (left > kFrame * 1.5) {
        engine_.step(static_cast<float>(kFrame));
        left -= kFrame;
    }
    engine_.step(static_cast<float>(left));
}

bool WindowApp::frame() {
    if (!window_ || quit_) return false;
    eventsThisFrame_ = false;
    waitForEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    if (quit_) return false;
    applyApplicationSettings();
    input_->publish();
    if (soundOn) audio_.setMuted(!soundOn());

    if (beforeFrame) beforeFrame();
    if (quit_) return false;
    stepEngine(timer_.tick());
    syncConsole();

    drawList_ = FrameDrawList();
    if (buildFrame) buildFrame(drawList_, window_->mapping());
    const bool last = options_.frames > 0 && framesDone_ + 1 >= options_.frames;
    FramePacer::Frame facts;
    facts.input = eventsThisFrame_ || input_->steering();
    facts.pictureChanged = framesDrawn_ == 0 || !(drawList_ == shown_);
    // The console is drawn over the scene: while it is open, and once more when it closes.
    const bool console = console_.isOpen() || consoleOnScreen_;
    facts.mustDraw = framesDrawn_ == 0 || exposed_ || console || (last && !options_.screenshotPath.empty());
    // Scripted play steps the game itself: only its commands change the picture.
    if (options_.stepsEngine) {
        const engine::Engine::FrameDemand demand = engine_.frameDemand();
        facts.moving = demand.now;
        facts.secondsToNextChange = demand.nextChange - engine_.time().time;
    }
    facts.clockStopped = engine_.time().stopped();
    const bool draw = pacer_.draw(facts);
    ++framesDone_;

    if (draw) {
        renderer_->render(drawList_, window_->drawableSize());
        console_.render(static_cast<float>(timer_.fps()));
        if (last && !options_.screenshotPath.empty()) {
            renderer_->saveScreenshot(options_.screenshotPath, window_->drawableSize());
        }
        window_->swap();
        consoleOnScreen_ = console_.isOpen();
        std::swap(shown_, drawList_);
        exposed_ = false;
        if (++framesDrawn_ == 1) {
            firstFrameSeconds_ = FrameTimer::secondsSinceProcessStart();
            engine::logInfo("[window] first frame after " + std::to_string(static_cast<int>(firstFrameSeconds_ * 1000.0)) + " ms");
        }
        if (audioPending_) {
            audioPending_ = false;
            openAudio();
        }
    }

    // Without vertical sync, the game's frame-rate target sets the pace; a
    // frame that was not swapped has no vertical sync to wait on, so it keeps
    // to the frame rate by itself instead of spinning.
#ifdef __EMSCRIPTEN__
    const bool paced = true;  // by the browser's animation frames: a sleep here would only block the page
#else
    const bool paced = false;
#endif
    if (!paced && realTime() && !pacer_.asleep()) {
        const int target = engine_.application().targetFrameRate;
        double budget = 0.0;
        if (!draw) budget = 1.0 / (target > 0 ? target : 60);
        else if (!options_.fixedStep && target > 0 && engine_.application().vSyncCount <= 0) budget = 1.0 / target;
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
