// The harvestday binary: the game in a window, or headless for a given stretch of game time.
#include <cstdio>
#include <string>

#include "core/GameEvents.h"
#include "core/GameOptions.h"
#include "core/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "frontends/CommandLine.h"
#include "frontends/PlatformServices.h"

#if HARVEST_HAS_WINDOW
#include "frontends/window/WindowApp.h"
#endif

namespace {

constexpr float kFrameDt = 1.0f / 60.0f;

}  // namespace

int main(int argc, char** argv) {
    const CommandLine::Result parsed = CommandLine::parse(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "harvestday: %s\n%s", parsed.error.c_str(), CommandLine::usage().c_str());
        return 2;
    }
    const RunOptions& options = parsed.options;
    if (options.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }

    engine::Engine engine;
    PlatformServices platform(options.dataDir);
    platform.attach(engine);
    if (options.seed) engine.random().setSeed(*options.seed);
    // FIXME: read from the settings file once it lands.
    GameEvents::SetAdNetwork("AdMob");
    RegisterGameScenes(engine);
    if (!engine.hasScene(options.scene)) {
        std::fprintf(stderr, "harvestday: no scene named \"%s\"\n", options.scene.c_str());
        return 2;
    }
    if (options.level) platform.store().setInt("Level", *options.level);

    if (options.endless) engine::logInfo("[runner] endless mode asked for; the garden reads it once it is there");

    engine.loadScene(options.scene);
    if (!options.headless) {
#if HARVEST_HAS_WINDOW
        frontend::WindowApp window(engine);
        frontend::WindowRunOptions w;
        w.window.fullscreen = options.fullscreen;
        w.fixedStep = options.automation || options.screenshot.has_value();
        w.window.vsync = !w.fixedStep;
        w.frames = options.frames.value_or(options.screenshot ? 1 : 0);
        w.screenshotPath = options.screenshot.value_or("");
        w.window.hidden = options.screenshot.has_value() && options.frames.has_value();
        window.soundOn = [] { return GameOptions::Sound(); };
        window.onPause = [](bool paused) { GameEvents::TrackApplicationPause(paused); };
        switch (window.open(w)) {
            case frontend::WindowOpenResult::Opened:
                return window.run();
            case frontend::WindowOpenResult::NoDisplay:
                std::fputs("harvestday: no display to open a window on; run it in a desktop session or under "
                           "xvfb-run (xvfb-run -s \"-screen 0 720x1280x24\" harvestday). Running headless instead.\n",
                           stderr);
                break;
            case frontend::WindowOpenResult::Failed:
                std::fputs("harvestday: the window could not be opened (see the log above); running headless\n", stderr);
                break;
        }
#else
        std::fputs("harvestday: built without the window (HARVEST_WINDOW=OFF); running headless\n", stderr);
#endif
    }
    engine.run(options.seconds, kFrameDt);
    engine::logInfo("[runner] ran " + std::to_string(engine.time().frameCount) + " frames in scene \"" +
                    engine.activeSceneName() + "\"");
    return 0;
}
