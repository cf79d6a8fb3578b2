// Process CPU (every thread: Mesa's raster threads and the sound thread
// included) of the game's screens that wait for the player, in a real window
// loop through SDL's offscreen driver for 10 s of real time each
// (HARVEST_IDLE_SECONDS), the window drawing only when the picture changes
// and, beside it, drawing every frame (the old path, --always-draw).
// Counters: cpu_pct (percent of one core), drawn_fps and stepped_fps (frames
// swapped and frames run per second).
//
// Screens: the menu, the modes screen, the settings, the pause panel, a
// level's end panel, a path level, the towers and the lock waiting for a tap,
// and the garden in play waiting for a drag, with its first lesson's ghost
// finger moving and with the lesson put away (then only the play clock's
// label changes, once a second).
#if HARVEST_HAS_WINDOW
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/GameBase.h"
#include "core/GameEvents.h"
#include "core/GameOptions.h"
#include "core/CResources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "frontends/AutoPlayer.h"
#include "frontends/Automation.h"
#include "frontends/GameSession.h"
#include "frontends/window/WindowApp.h"

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds() {
    const char* s = std::getenv("HARVEST_IDLE_SECONDS");
    return s ? std::max(1.0, std::atof(s)) : 10.0;
}

void TouchThePair(Automation& automation) {
    const nlohmann::json hand = nlohmann::json::parse(automation.execute("state"))["hand"];
    automation.execute("down " + std::to_string(hand["x"].get<double>()) + " " + std::to_string(hand["y"].get<double>()));
    automation.execute("step 0.1");
    automation.execute("up");
    automation.execute("step 1");
}

struct Screen {
    std::string scene = "start";
    std::function<void(Automation&)> reach;
};

void RunScreen(benchmark::State& state, const Screen& screen, bool alwaysDraw) {
    engine::Log::instance().setStderrEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    GameBase::ResetForTests();
    GameOptions::ResetForTests();
    GameEvents::ResetForTests();
    CResources::ClearCache();
    SessionOptions options;
    options.inMemory = true;
    options.seed = 1;
    options.scene = screen.scene;
    GameSession session(options);
    session.boot();
    frontend::WindowApp window(session.engine());
    window.soundOn = [] { return GameOptions::Sound(); };
    frontend::WindowRunOptions run;
    run.window.vsync = false;  // the offscreen driver has none; the game's frame-rate target paces
    run.alwaysDraw = alwaysDraw;
    const char* sound = std::getenv("HARVEST_IDLE_SOUND");  // 0: no sound device (what the sound thread costs)
    run.sound = !sound || std::string(sound) != "0";
    if (window.open(run) != frontend::WindowOpenResult::Opened) {
        state.SkipWithError("no window");
        return;
    }
    Automation automation(session.engine());
    automation.execute("step 0.5");
    if (screen.reach) screen.reach(automation);
    // Settle: the sound is rendered, fades end, the physics sleeps.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < settle) window.frame();

    for (auto _ : state) {
        const int drawn0 = window.framesDrawn(), run0 = window.framesDone();
        const double cpu0 = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::duration<double>(Seconds());
        while (std::chrono::steady_clock::now() < end) window.frame();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        state.counters["cpu_pct"] = 100.0 * (ProcessCpuSeconds() - cpu0) / wall;
        state.counters["drawn_fps"] = (window.framesDrawn() - drawn0) / wall;
        state.counters["stepped_fps"] = (window.framesDone() - run0) / wall;
    }
}

void Register(const std::string& name, Screen screen) {
    for (const bool always : {false, true}) {
        benchmark::RegisterBenchmark(("BM_Idle/" + name + (always ? "/always_draw" : "/when_changed")).c_str(),
                                     [screen, always](benchmark::State& s) { RunScreen(s, screen, always); })
            ->Unit(benchmark::kSecond)
            ->UseManualTime()
            ->Iterations(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register("menu", {});
    Register("modes", {"start", [](Automation& a) { a.execute("press Modes"); a.execute("step 1.5"); }});
    Register("settings", {"start", [](Automation& a) { a.execute("press Settings"); a.execute("step 1.5"); }});
    Register("pause", {"start", [](Automation& a) {
                           TouchThePair(a);
                           a.execute("press Pause");
                           a.execute("step 1.5");
                       }});
    Register("end_panel", {"start", [](Automation& a) {
                               AutoPlayer(a).playLevel();
                               a.execute("step 3");
                           }});
    Register("path_level", {"simple", {}});
    Register("towers", {"towers", {}});
    Register("lock", {"lock", {}});
    Register("garden_in_play", {"start", [](Automation& a) { TouchThePair(a); }});
    // The same with the drag lesson put away, so its ghost finger does not
    // move: only the play clock's label changes, once a second.
    Register("garden_waiting", {"start", [](Automation& a) {
                                    TouchThePair(a);
                                    a.execute("press LessonSkip");
                                    a.execute("step 8");  // the next lesson in words comes and goes
                                }});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
#else
int main() { return 0; }
#endif
