// The harvestday binary: runs the game headless for a given stretch of game time.
#include <cstdio>
#include <string>

#include "core/GameEvents.h"
#include "core/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "frontends/CommandLine.h"
#include "frontends/PlatformServices.h"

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
    if (!options.headless) std::fputs("harvestday: the window is not built yet; running headless\n", stderr);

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

    engine.loadScene(options.scene);
    engine.run(options.seconds, kFrameDt);
    engine::logInfo("[runner] ran " + std::to_string(engine.time().frameCount) + " frames in scene \"" +
                    engine.activeSceneName() + "\"");
    return 0;
}
