// The crop board's hot paths on the largest board the endless mode reaches
// (7 x 7): one placement's whole resolution, the group search alone, and a
// frame of the scene while the win sequence pops every crop.
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// for medians.
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "core/CResources.h"
#include "core/GameBase.h"
#include "core/GameEvents.h"
#include "core/GameOptions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/tween/TweenManager.h"
#include "frontends/GameSession.h"
#include "garden/Crop.h"
#include "garden/Field.h"
#include "garden/Garden.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Steps(engine::Engine& engine, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) engine.step(kFrame);
}

// A colour per cell with no two neighbours alike: (row + 2 column) mod 6
// differs by 1, 2, 4 or 5 between neighbours, so the filled board holds no group.
int PatternColor(int row, int column) { return (row + 2 * column) % 6; }

// The game booted in memory with its process-wide state fresh.
std::unique_ptr<GameSession> Boot(int level, bool endless) {
    engine::Log::instance().setStderrEnabled(false);
    GameBase::ResetForTests();
    GameOptions::ResetForTests();
    GameEvents::ResetForTests();
    CResources::ClearCache();
    SessionOptions o;
    o.inMemory = true;
    o.seed = 7;
    o.level = level;
    o.endless = endless;
    auto session = std::make_unique<GameSession>(o);
    session->boot();
    Steps(session->engine(), 1.2f);  // the hand deals its first pair
    return session;
}

// The endless board grown the way play grows it: ten rounds make it 7 x 7
// with six colours. None (and the benchmark marked failed) if it did not grow.
Garden* GrowEndlessBoard(benchmark::State& state, engine::Engine& engine) {
    Garden& g = *Garden::_instance.get();
    g.LevelPopCount = 1000;
    for (int round = 0; round < 10; ++round) {
        g.DoEndlessMode();
        Steps(engine, 1.0f);
    }
    if (g.Size == 7) return &g;
    state.SkipWithError("the endless board did not grow to 7 x 7");
    return nullptr;
}

// The two fields the pair goes into, and what is around them: the left crop
// (blue) completes a group of three whose far end is ripe and pops; the right
// one (yellow) completes a group of four, which also brings the praise.
struct Placement {
    int lr = 3, lc = 3, rr = 3, rc = 4;
};

void Fill(Garden& g, const Placement& p) {
    for (int r = 0; r < g.Size; ++r) {
        for (int c = 0; c < g.Size; ++c) {
            if ((r == p.lr && c == p.lc) || (r == p.rr && c == p.rc)) continue;
            g.SpawnCrop(r, c, PatternColor(r, c), 1);
        }
    }
    auto set = [&](int r, int c, int color, int count) {
        Crop* crop = g.FieldAt(r, c)->Crop();
        crop->SetColor(color, g.Colors[std::size_t(color)]);
        crop->Count = count;
    };
    set(2, 3, 0, 1);
    set(1, 3, 0, 3);
    set(2, 4, 1, 1);
    set(4, 4, 1, 1);
    set(3, 5, 1, 1);
}

// The pair itself: two crops spawned straight into their fields, as the
// hand's crops are once they are let go there.
std::pair<Crop*, Crop*> Pair(Garden& g, const Placement& p) {
    g.SpawnCrop(p.lr, p.lc, 0, 1);
    g.SpawnCrop(p.rr, p.rc, 1, 1);
    Field* l = g.FieldAt(p.lr, p.lc);
    Field* r = g.FieldAt(p.rr, p.rc);
    g.FL(l);
    g.FR(r);
    return {l->Crop(), r->Crop()};
}

// One placement on a full 7 x 7 endless board: group search, growth and pop
// of both groups, score, goal and score widgets, endless step, move check,
// the hand's fly-back. The goal is under 20 us.
void BM_PlacementFullBoard(benchmark::State& state) {
    auto session = Boot(0, true);
    engine::Engine& engine = session->engine();
    Garden* board = GrowEndlessBoard(state, engine);
    if (!board) return;
    Garden& g = *board;
    const Placement p;
    Fill(g, p);
    const auto [l, r] = Pair(g, p);
    std::vector<Crop*> crops;
    std::vector<int> counts;
    for (int row = 0; row < g.Size; ++row) {
        for (int c = 0; c < g.Size; ++c) {
            crops.push_back(g.FieldAt(row, c)->Crop());
            counts.push_back(crops.back()->Count);
        }
    }
    engine.step(kFrame);
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::AllocationCount();
        g.SetCrops(l, r);
        allocations += benchsupport::AllocationCount() - before;

        // Back to the same board: counts, counters, no animation left over.
        state.PauseTiming();
        for (std::size_t i = 0; i < crops.size(); ++i) crops[i]->Count = counts[i];
        g.LevelPopCount = 100;  // below the next round's threshold of 110
        g.LevelPopColor.clear();
        GameOptions::LevelScore(0);
        engine.tweens().killAll();
        engine.step(kFrame);  // runs the hand's deal and the widgets' update with nothing pending
        g.FL(g.FieldAt(p.lr, p.lc));
        g.FR(g.FieldAt(p.rr, p.rc));
        state.ResumeTiming();
    }
    if (Garden::Busy()) state.SkipWithError("the board stayed busy: the placement ended the run");
    state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlacementFullBoard)->Unit(benchmark::kMicrosecond);

// The group search alone over a 7 x 7 board of one colour: all 49 crops are
// reached. Each search takes a new mark, as the board's own searches do, so
// nothing needs clearing between them. The goal is under 1 us and no allocation.
void BM_GroupSearchOneColour(benchmark::State& state) {
    auto session = Boot(0, true);
    engine::Engine& engine = session->engine();
    Garden* board = GrowEndlessBoard(state, engine);
    if (!board) return;
    Garden& g = *board;
    // A lone crop's failed match takes the board's mark; the searches count on from it.
    g.SpawnCrop(0, 0, 2, 1);
    g.CheckMatch(0, 0);
    int mark = g.FieldAt(0, 0)->Crop()->Check;
    for (int r = 0; r < g.Size; ++r) {
        for (int c = 0; c < g.Size; ++c) {
            if (r || c) g.SpawnCrop(r, c, 2, 1);
        }
    }
    Crop* start = g.FieldAt(0, 0)->Crop();
    g.CheckFor(1, 0, 2, ++mark);  // the search's first run sizes its stack
    int reached = 0;
    const long before = benchsupport::AllocationCount();
    for (auto _ : state) {
        start->Check = ++mark;  // the start, as CheckMatch marks it
        reached = 1 + g.CheckFor(1, 0, 2, mark) + g.CheckFor(0, 1, 2, mark);
        benchmark::DoNotOptimize(reached);
    }
    const long allocations = benchsupport::AllocationCount() - before;
    if (reached != 49) state.SkipWithError("the search did not reach all 49 crops");
    state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.counters["reached"] = reached;
}
BENCHMARK(BM_GroupSearchOneColour)->Unit(benchmark::kNanosecond);

// A day's board grown to 7 x 7, full, with the win one placement away.
struct WinSetup {
    std::unique_ptr<GameSession> session;
    Garden* garden = nullptr;
    Crop* l = nullptr;
    Crop* r = nullptr;
};

WinSetup PrepareWin() {
    WinSetup w;
    w.session = Boot(0, false);
    engine::Engine& engine = w.session->engine();
    Garden& g = *Garden::_instance.get();
    while (g.Size < 7) {
        g.Size += 1;
        g.ExpandField();
        Steps(engine, 1.0f);
    }
    g.MaxColors = 6;
    const Placement p;
    Fill(g, p);
    std::tie(w.l, w.r) = Pair(g, p);
    g.LevelPopCount = 9;  // day 1 wants 10 matched crops: this placement wins
    engine.step(kFrame);
    w.garden = &g;
    return w;
}

// One frame at `state.range(0)` frames after the winning placement: by then
// the grown crops' points labels and buff effects, and the ink of every
// popped crop, are running. The goal is under 1 ms.
void BM_WinSequenceFrame(benchmark::State& state) {
    const int frame = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        WinSetup w = PrepareWin();
        engine::Engine& engine = w.session->engine();
        w.garden->SetCrops(w.l, w.r);
        if (!Garden::Busy() || !w.garden->CheckGoalReach()) {
            state.SkipWithError("the placement did not win the day");
            return;
        }
        for (int i = 0; i < frame; ++i) engine.step(kFrame);
        state.ResumeTiming();
        engine.step(kFrame);
        state.PauseTiming();
        state.counters["objects"] = double(engine.scene().objects().size());
        w.session.reset();
        state.ResumeTiming();
    }
}
// 0.8 s: the first pops end and the first labels rise; 1.2 s: most ink is
// out; 1.5 s: the level ends, the end panel starts its fade.
BENCHMARK(BM_WinSequenceFrame)->Arg(1)->Arg(48)->Arg(60)->Arg(72)->Arg(90)->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
