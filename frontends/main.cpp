// The harvestday binary: the game in a window, or headless (a stretch of
// game time, scripted play on standard input, the autoplayer or its balance
// report). Without a display the window falls back to the headless autoplayer.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/GameEvents.h"
#include "core/GameSound.h"
#include "core/GameOptions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "frontends/AutoPlayer.h"
#include "frontends/Automation.h"
#include "frontends/CommandLine.h"
#include "frontends/DrawOracle.h"
#include "frontends/GameSession.h"
#ifndef __EMSCRIPTEN__
#include "frontends/ProgressCommand.h"
#endif

#if HARVEST_HAS_WINDOW
#include "frontends/window/WindowApp.h"
#endif
#ifdef __EMSCRIPTEN__
#include "frontends/BrowserPage.h"
#endif

namespace {

constexpr float kFrameDt = GameSession::kFrameTime;
constexpr int kFallbackLevels = 3;  // what the headless fallback plays to show the game working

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
    for (Automation::Read read; !automation.quitRequested() && (read = Automation::readLine(std::cin, line)) != Automation::Read::End;) {
        std::cout << (read == Automation::Read::Line ? automation.execute(line) : Automation::tooLongAnswer()) << '\n'
                  << std::flush;
    }
    return 0;
}

AutoPlayer::Player PlayerFor(const RunOptions& options) {
    return options.player == "simple" ? AutoPlayer::Player::Simple : AutoPlayer::Player::Strong;
}

int RunAutoplay(engine::Engine& engine, int levels, AutoPlayer::Player kind) {
    Automation automation(engine);
    AutoPlayer player(automation, kind);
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

struct BalanceRow {
    int wins = 0;
    int medianPlacements = 0;
    // The strong player's losses replayed by the draw oracle, by its verdict.
    int oracleWon = 0, oracleLost = 0, oracleUnknown = 0;
    std::vector<int> winnableSeeds;  // lost by the player, won by the oracle with the same pairs
};

// Pairs the oracle may need beyond those the lost game dealt: the game's own
// random stream, drawn on from where the game left it.
constexpr int kOraclePairsAfter = 40;

BalanceRow Balance(const RunOptions& options, int level, AutoPlayer::Player kind) {
    BalanceRow row;
    std::vector<int> placements;
    for (int seed = 1; seed <= options.seeds; ++seed) {
        SessionOptions run = SessionFor(options);
        run.inMemory = true;
        run.level = level;
        run.seed = std::uint64_t(seed);
        GameSession session(run);
        session.boot();
        Automation automation(session.engine());
        AutoPlayer player(automation, kind);
        automation.execute("step 0.1");
        AutoPlayer::LevelResult result = player.playLevel();
        row.wins += result.success ? 1 : 0;
        placements.push_back(result.placements);
        if (!options.oracle || kind != AutoPlayer::Player::Strong || result.success || result.dealt.empty()) continue;
        engine::Random& random = session.engine().random();
        for (int i = 0; i < kOraclePairsAfter; ++i) {
            const int a = random.range(0, result.start.colors);
            result.dealt.push_back({a, random.range(0, result.start.colors)});
        }
        const DrawOracle::Verdict verdict = DrawOracle().solve(result.start, result.dealt).verdict;
        if (verdict == DrawOracle::Verdict::Won) {
            ++row.oracleWon;
            row.winnableSeeds.push_back(seed);
        }
        row.oracleLost += verdict == DrawOracle::Verdict::Lost ? 1 : 0;
        row.oracleUnknown += verdict == DrawOracle::Verdict::Unknown ? 1 : 0;
    }
    std::sort(placements.begin(), placements.end());
    row.medianPlacements = placements[placements.size() / 2];
    return row;
}

// Both players side by side: a day the strong one loses is hard for a good
// player; a day only the simple one loses punishes carelessness. With the
// oracle, each strong loss is replayed knowing every pair: "winnable" losses
// are the player's, "draw" losses no player could have won.
int RunBalance(const RunOptions& options) {
    std::printf("%-5s  %-32s  %-32s\n", "", "simple player", "strong player");
    std::printf("%-5s  %-10s  %-8s  %-10s  %-10s  %-8s  %-10s", "level", "wins/seeds", "win rate", "placements",
                "wins/seeds", "win rate", "placements");
    if (options.oracle) std::printf("  %-8s  %-5s  %-7s  %s", "winnable", "draw", "unknown", "winnable seeds");
    std::printf("\n");
    for (int level = options.balance->first; level <= options.balance->second; ++level) {
        const BalanceRow simple = Balance(options, level, AutoPlayer::Player::Simple);
        const BalanceRow strong = Balance(options, level, AutoPlayer::Player::Strong);
        auto ratio = [&](int wins) { return std::to_string(wins) + "/" + std::to_string(options.seeds); };
        std::printf("%5d  %10s  %7.0f%%  %10d  %10s  %7.0f%%  %10d", level + 1, ratio(simple.wins).c_str(),
                    100.0 * simple.wins / options.seeds, simple.medianPlacements, ratio(strong.wins).c_str(),
                    100.0 * strong.wins / options.seeds, strong.medianPlacements);
        if (options.oracle) {
            std::string seeds;
            for (int seed : strong.winnableSeeds) seeds += (seeds.empty() ? "" : ",") + std::to_string(seed);
            std::printf("  %8d  %5d  %7d  %s", strong.oracleWon, strong.oracleLost, strong.oracleUnknown,
                        seeds.c_str());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}

#if HARVEST_HAS_WINDOW
// Lines typed into standard input, read on a thread of their own so the
// window keeps drawing while it waits.
class CommandReader {
public:
    CommandReader()
        : thread_([this] {
              std::string line;
              for (Automation::Read read; (read = Automation::readLine(std::cin, line)) != Automation::Read::End;)
                  push(read == Automation::Read::Line ? std::optional<std::string>(line) : std::nullopt);
              push(std::string("quit"));
          }) {
        thread_.detach();  // a blocking read cannot be interrupted; the process ends it
    }
    // The lines typed since the last call; none for a line that was too long.
    std::vector<std::optional<std::string>> take() {
        std::lock_guard lock(mutex_);
        std::vector<std::optional<std::string>> out(lines_.begin(), lines_.end());
        lines_.clear();
        return out;
    }

private:
    void push(std::optional<std::string> line) {
        {
            std::lock_guard lock(mutex_);
            lines_.push_back(std::move(line));
        }
        frontend::WindowApp::wakeFromAnyThread();  // the window may be asleep, waiting for events
    }
    std::mutex mutex_;
    std::deque<std::optional<std::string>> lines_;
    std::thread thread_;
};

// Returns the exit code, or -1 when no window could be opened.
int RunWindow(GameSession& session, const RunOptions& options) {
    engine::Engine& engine = session.engine();
    frontend::WindowApp window(engine);
    frontend::WindowRunOptions w;
    w.window.fullscreen = options.fullscreen;
    if (options.windowSize) w.window.size = {options.windowSize->first, options.windowSize->second};
    w.fixedStep = options.automation || options.screenshot.has_value();
    w.window.vsync = !w.fixedStep;
    w.frames = options.frames.value_or(options.screenshot ? 1 : 0);
    w.screenshotPath = options.screenshot.value_or("");
    w.window.hidden = options.screenshot.has_value() && options.frames.has_value();
    w.alwaysDraw = options.alwaysDraw;
    // Real-time play starts drawing while the music renders; fixed frames
    // (scripted play, screenshots) keep the sound where it always starts.
    if (!w.fixedStep) GameSound::RenderInBackground();
    window.soundOn = [] { return GameOptions::Sound(); };
    window.onPause = [](bool paused) { GameEvents::TrackApplicationPause(paused); };
    window.onDropFile = [&session](const std::string& path) {
        const engine::ProgressFile::ImportResult result = session.importProgress(path);
        std::fprintf(result.ok ? stdout : stderr, "harvestday: %s\n", result.message.c_str());
    };

    std::unique_ptr<Automation> automation;
    std::unique_ptr<CommandReader> reader;
    if (options.automation) {
        // The commands step the game; the window only draws what they leave.
        w.stepsEngine = false;
        automation = std::make_unique<Automation>(engine);
        automation->screenshot = [&window](const std::string& path) { return window.saveScreenshotNow(path); };
        reader = std::make_unique<CommandReader>();
        window.beforeFrame = [&] {
            for (const std::optional<std::string>& line : reader->take()) {
                std::cout << (line ? automation->execute(*line) : Automation::tooLongAnswer()) << '\n' << std::flush;
                if (automation->quitRequested()) window.requestQuit();
            }
        };
    }
    switch (window.open(w)) {
        case frontend::WindowOpenResult::Opened: {
            const int code = window.run();
            if (options.firstFrame) std::printf("first frame after %.1f ms\n", window.firstFrameSeconds() * 1000.0);
            return code;
        }
        case frontend::WindowOpenResult::NoDisplay:
            std::fputs("harvestday: no display to open a window on; showing the game with the headless autoplayer "
                       "instead (for the window, run it in a desktop session or under "
                       "xvfb-run -s \"-screen 0 720x1280x24\").\n",
                       stderr);
            return -1;
        case frontend::WindowOpenResult::Failed:
            std::fputs("harvestday: the window could not be opened (see the log above); running headless\n", stderr);
            return -1;
    }
    return -1;
}
#endif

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
    if (options.balance) return RunBalance(options);
    // A folder asked for by name (the flag, or HARVESTDAY_DATA_DIR) that
    // cannot be used is a mistake to say, not a reason to play without saving.
    const char* ownDir = std::getenv("HARVESTDAY_DATA_DIR");
    const std::string named = options.dataDir ? *options.dataDir : ownDir ? ownDir : "";
    if (!named.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(named, ec);
        if (!ec && !std::filesystem::is_directory(named, ec)) ec = std::make_error_code(std::errc::not_a_directory);
        if (ec) {
            std::fprintf(stderr, "harvestday: %s %s cannot be used: %s\n",
                         options.dataDir ? "--data-dir" : "HARVESTDAY_DATA_DIR", named.c_str(), ec.message().c_str());
            return 2;
        }
    }

#ifndef __EMSCRIPTEN__
    // The browser's Settings export and import instead (a download, a picker).
    if (options.exportProgress || options.importProgress) {
        const ProgressCommand::Outcome outcome =
            options.exportProgress ? ProgressCommand::exportTo(named, *options.exportProgress)
                                   : ProgressCommand::importFrom(named, *options.importProgress);
        std::fprintf(outcome.exitCode == 0 ? stdout : stderr, "harvestday: %s\n", outcome.line.c_str());
        return outcome.exitCode;
    }
#endif

#ifdef __EMSCRIPTEN__
    // The browser runs the frames after main has returned: the session outlives it.
    GameSession& session = *new GameSession(SessionFor(options));
#else
    GameSession session(SessionFor(options));
#endif
    engine::Engine& engine = session.engine();
    if (!engine.hasScene(options.scene)) {
        std::fprintf(stderr, "harvestday: no scene named \"%s\"\n", options.scene.c_str());
        return 2;
    }
    engine.application().developer = options.dev;
    session.boot();
#ifdef __EMSCRIPTEN__
    return RunBrowserPage(session);
#endif

    bool fellBack = false;
    if (!options.headless && !options.autoplay) {
#if HARVEST_HAS_WINDOW
        const int code = RunWindow(session, options);
        if (code >= 0) return code;
        fellBack = true;
#else
        std::fputs("harvestday: built without the window (HARVEST_WINDOW=OFF); showing the game with the headless "
                   "autoplayer\n",
                   stderr);
        fellBack = true;
#endif
    }
    if (fellBack && options.screenshot) {
        // The file asked for is not written: say so rather than exit as if it were.
        std::fprintf(stderr, "harvestday: no screenshot written to %s: screenshots need the window\n",
                     options.screenshot->c_str());
        return 1;
    }
    if (options.automation) return RunAutomation(engine);
    if (options.autoplay) return RunAutoplay(engine, *options.autoplay, PlayerFor(options));
    if (fellBack) return RunAutoplay(engine, kFallbackLevels, PlayerFor(options));

    engine.run(options.seconds, kFrameDt);
    engine::logInfo("[runner] ran " + std::to_string(engine.time().frameCount) + " frames in scene \"" +
                    engine.activeSceneName() + "\"");
    return 0;
}
