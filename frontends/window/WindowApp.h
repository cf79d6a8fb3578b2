#pragma once

#include <functional>
#include <memory>
#include <string>

#include "frontends/window/DrawList.h"
#include "frontends/window/FramePacer.h"
#include "frontends/window/FrameTimer.h"
#include "frontends/window/GameWindow.h"
#include "frontends/window/GlRenderer.h"
#include "frontends/window/LogConsole.h"
#include "frontends/window/SceneRenderer.h"
#include "frontends/window/SdlAudio.h"
#include "frontends/window/WindowInput.h"

union SDL_Event;

namespace engine {
class Engine;
}

namespace frontend {

struct WindowRunOptions {
    WindowSettings window;
    int frames = 0;              // stop after this many frames; 0 runs until the window closes
    std::string screenshotPath;  // PNG of the last frame, written before exit
    bool fixedStep = false;      // hand the engine 1/60 s per frame whatever the real time
    bool stepsEngine = true;     // false: something else (scripted play) steps the game; frames only draw
    bool sound = true;
    // Draws every frame, changed or not, and never sleeps (the old path,
    // kept to compare frames and battery against).
    bool alwaysDraw = false;
};

enum class WindowOpenResult { Opened, NoDisplay, Failed };

// The game in a desktop window: SDL events in, one engine step per frame,
// the scene drawn with OpenGL, the log console on top.
class WindowApp {
public:
    explicit WindowApp(engine::Engine& engine);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    // Whether a window can be shown here at all, and if not, why.
    static bool displayAvailable(std::string* why);

    WindowOpenResult open(const WindowRunOptions& options);
    // One frame: events (waited for while nothing moves), engine step,
    // drawing and swap when the picture changed. False once the player
    // closed the window or the frame count is reached.
    bool frame();
    // From any thread: ends a wait for events (a scripted command arrived).
    static void wakeFromAnyThread();
    // Frames until done; the process exit code.
    int run();

    // Fills a frame's draw list; by default the scene renderer reads the scenes.
    std::function<void(FrameDrawList&, const ScreenMapping&)> buildFrame;
    // Runs at the start of every frame, before the engine steps (scripted play).
    std::function<void()> beforeFrame;
    // Ends the run after the current frame.
    void requestQuit() { quit_ = true; }
    // Draws the scene as it stands now and saves it as a PNG, outside the
    // frame loop (scripted play takes pictures between its steps).
    bool saveScreenshotNow(const std::string& path);
    // Asked every frame whether sound is on (the game's sound switch).
    std::function<bool()> soundOn;
    SceneRenderer& sceneRenderer() { return sceneRenderer_; }
    // Told when the game goes to the background (true) and returns (false).
    std::function<void(bool)> onPause;
    // A file dropped on the window (its path).
    std::function<void(const std::string&)> onDropFile;

    GameWindow& window() { return *window_; }
    GlRenderer& renderer() { return *renderer_; }
    LogConsole& console() { return console_; }
    WindowInput& input() { return *input_; }
    SdlAudio& audio() { return audio_; }
    const FrameTimer& timer() const { return timer_; }
    // Seconds from process start to the first frame on screen (0 before it).
    double firstFrameSeconds() const { return firstFrameSeconds_; }
    // Frames run and frames drawn (swapped) so far.
    int framesDone() const { return framesDone_; }
    int framesDrawn() const { return framesDrawn_; }
    const FramePacer& pacer() const { return pacer_; }
    // What the frame on screen drew.
    const FrameDrawList& shownFrame() const { return shown_; }

private:
    void handleEvent(const SDL_Event& event);
    void applyApplicationSettings();
    void syncConsole();
    void drawScene();
    void waitForEvents();
    void openAudio();
    void stepEngine(double realSeconds);
    // Frames are stepped and drawn in real time (not the fixed frames of a
    // screenshot run or a test, which never wait).
    bool realTime() const { return !(options_.fixedStep && options_.stepsEngine); }

    engine::Engine& engine_;
    WindowRunOptions options_;
    bool sdlStarted_ = false;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<WindowInput> input_;
    LogConsole console_;
    SceneRenderer sceneRenderer_;
    SdlAudio audio_;
    FrameTimer timer_;
    FrameDrawList drawList_;
    FrameDrawList shown_;  // what the last swapped frame drew
    FramePacer pacer_;
    bool eventsThisFrame_ = false;
    bool exposed_ = false;  // the window's pixels were lost or resized: draw whatever the list says
    bool slept_ = false;    // the last wait for events ended a sleep
    int framesDrawn_ = 0;
    bool consoleOnScreen_ = false;  // the last swapped frame showed the console
    bool audioPending_ = false;  // the sound device opens after the first frame
    double firstFrameSeconds_ = 0.0;
    int framesDone_ = 0;
    int vSyncApplied_ = -2;
    bool quit_ = false;
    bool consoleShownFor_ = false;  // the window's console is open because the scene asked
    int screenshotCount_ = 0;
};

}  // namespace frontend
