// The harvestday binary: the game headless (a stretch of game time, scripted
// play on standard input, the autoplayer or its balance report).
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "core/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "frontends/AutoPlayer.h"
#include "frontends/Automation.h"
#include "frontends/CommandLine.h"
#include "frontends/GameSession.h"

namespace {

constexpr float kFrameDt = GameSession::kFrameTime;

SessionOptions SessionFor(const RunOptions& options) {
    SessionOptions session;
    session.dataDir = options.dataDir;
    session.seed = options.seed;
    session.level = options.level;
    session.endless = options.endless;
    session.scene = options.scene;
    return session;
}

int RunAutomation(engine::Engine& engine) {
    Automation automation(engine);
    std::string line;
    while (!automation.quitRequested() && std::getline(std::cin, line)) {
        std::cout << automation.execute(line) << '\n' << std::flush;
    }
    return 0;
}

int RunAutoplay(engine::Engine& engine, int levels) {
    Automation automation(engine);
    AutoPlayer player(automation);
    automation.execute("step 0.1");
    for (int i = 0; i < levels; ++i) {
        const AutoPlayer::LevelResult result = player.playLevel();
        std::cout << result.line() << '\n' << std::flush;
        if (i + 1 < levels && !player.advance(result)) {
            std::fprintf(stderr, "harvestday: could not leave the end panel of level %d\n", result.level + 1);
            return 1;
        }
    }
    return 0;
}

int RunBalance(const RunOptions& options) {
    std::cout << "level  wins/seeds  win rate  median placements\n";
    for (int level = options.balance->first; level <= options.balance->second; ++level) {
        int wins = 0;
        std::vector<int> placements;
        for (int seed = 1; seed <= options.seeds; ++seed) {
            SessionOptions run = SessionFor(options);
            run.inMemory = true;
            run.level = level;
            run.seed = std::uint64_t(seed);
            GameSession session(run);
            session.boot();
            Automation automation(session.engine());
            AutoPlayer player(automation);
            automation.execute("step 0.1");
            const AutoPlayer::LevelResult result = player.playLevel();
            wins += result.success ? 1 : 0;
            placements.push_back(result.placements);
        }
        std::sort(placements.begin(), placements.end());
        const int median = placements[placements.size() / 2];
        std::printf("%5d  %4d/%-5d  %7.0f%%  %17d\n", level + 1, wins, options.seeds, 100.0 * wins / options.seeds,
                    median);
    }
    return 0;
}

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
    if (options.balance) return RunBalance(options);

    GameSession session(SessionFor(options));
    engine::Engine& engine = session.engine();
    if (!engine.hasScene(options.scene)) {
        std::fprintf(stderr, "harvestday: no scene named \"%s\"\n", options.scene.c_str());
        return 2;
    }
    session.boot();
    if (options.automation) return RunAutomation(engine);
    if (options.autoplay) return RunAutoplay(engine, *options.autoplay);

    engine.run(options.seconds, kFrameDt);
    engine::logInfo("[runner] ran " + std::to_string(engine.time().frameCount) + " frames in scene \"" +
                    engine.activeSceneName() + "\"");
    return 0;
}
