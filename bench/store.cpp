// The options store: start-up, what one write costs the game and its worst
// stall over many writes, the latency until a write is durable, and maintenance.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <thread>

#include <benchmark/benchmark.h>

#include "engine/scene/Log.h"
#include "engine/platform/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

const char* const kKeys[] = {"Coin",  "Level",           "BestScore", "LevelRetry", "SoundDisabled",
                             "VibrateDisabled", "Session", "OpenSysTime", "Extra1",  "Extra2"};

// A scratch directory on the same file system the temp path lives on.
class Scratch {
public:
    Scratch() : path_(fs::temp_directory_path() / ("harvest-bench-store-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() { fs::remove_all(path_); }
    fs::path file() const { return path_ / "options.db"; }

private:
    fs::path path_;
};

void fillKeys(engine::SqliteStore& store) {
    for (const char* key : kKeys) {
        if (std::string_view(key) == "OpenSysTime") store.setString(key, "-8584965812340000000");
        else store.setInt(key, 12345);
    }
}

// Context switches of the calling thread so far: a write that took long
// because it waited (a lock, the disk) switches voluntarily; one the
// scheduler took the core from (a loaded machine) involuntarily.
struct Switches {
    long waited = 0;
    long preempted = 0;
};
Switches switchesSoFar() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

double microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void reportPercentiles(benchmark::State& state, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
    state.counters["over_1ms"] = static_cast<double>(std::count_if(us.begin(), us.end(), [](double v) { return v > 1000.0; }));
}

// Open the file and read every key, as the game does at start.
void BM_StoreStartup(benchmark::State& state) {
    Scratch scratch;
    {
        engine::SqliteStore store(scratch.file());
        fillKeys(store);
    }
    std::vector<double> us;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto store = std::make_unique<engine::SqliteStore>(scratch.file());
        std::int64_t sum = 0;
        for (const char* key : kKeys) sum += store->getInt(key);
        benchmark::DoNotOptimize(sum);
        us.push_back(microseconds(std::chrono::steady_clock::now() - start));
        state.PauseTiming();
        store.reset();  // closing is not part of start-up
        state.ResumeTiming();
    }
    reportPercentiles(state, us);
}
BENCHMARK(BM_StoreStartup)->Unit(benchmark::kMicrosecond);

// Durable writes with the engine's housekeeping every `range(0)` writes (0: never),
// as scene loads would call it. Each write is timed on its own; maintenance is not.
void BM_StoreWrite(benchmark::State& state) {
    Scratch scratch;
    engine::SqliteStore store(scratch.file());
    fillKeys(store);
    const auto maintenanceEvery = state.range(0);
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    std::int32_t value = 0;
    // The first write after housekeeping restarts the WAL: the one most at risk.
    double afterMaintenance = 0.0;
    bool justMaintained = false;
    // Slow writes that only lost the core to other work are told apart from
    // those that waited for something of the store's.
    int slowPreempted = 0, slowWaited = 0;
    for (auto _ : state) {
        const Switches before = switchesSoFar();
        const auto start = std::chrono::steady_clock::now();
        store.setInt("Coin", ++value);
        us.push_back(microseconds(std::chrono::steady_clock::now() - start));
        if (us.back() > 1000.0) {
            const Switches after = switchesSoFar();
            if (after.waited > before.waited) ++slowWaited;
            else if (after.preempted > before.preempted) ++slowPreempted;
        }
        if (justMaintained) afterMaintenance = std::max(afterMaintenance, us.back());
        justMaintained = false;
        if (maintenanceEvery > 0 && value % maintenanceEvery == 0) {
            state.PauseTiming();
            store.maintenance();
            // What a scene load leaves for the frames after it (a checkpoint on another thread).
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            justMaintained = true;
            state.ResumeTiming();
        }
    }
    reportPercentiles(state, us);
    state.counters["over_1ms_waited"] = slowWaited;
    state.counters["over_1ms_preempted"] = slowPreempted;
    if (maintenanceEvery > 0) state.counters["after_maintenance_max_us"] = afterMaintenance;
}
BENCHMARK(BM_StoreWrite)->Arg(0)->Arg(200)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// A write until it is safe from a power loss too: the write plus its
// background sync, as flush() waits for it. This is latency, not game time.
void BM_StoreDurableWrite(benchmark::State& state) {
    Scratch scratch;
    engine::SqliteStore store(scratch.file());
    fillKeys(store);
    std::vector<double> us;
    std::int32_t value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.setInt("Coin", ++value);
        store.flush();
        us.push_back(microseconds(std::chrono::steady_clock::now() - start));
    }
    reportPercentiles(state, us);
}
BENCHMARK(BM_StoreDurableWrite)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// What one scene load pays: the checkpoint after `range(0)` writes.
void BM_StoreMaintenance(benchmark::State& state) {
    Scratch scratch;
    engine::SqliteStore store(scratch.file());
    fillKeys(store);
    std::vector<double> us;
    std::int32_t value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < state.range(0); ++i) store.setInt("Coin", ++value);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        store.maintenance();
        us.push_back(microseconds(std::chrono::steady_clock::now() - start));
    }
    reportPercentiles(state, us);
}
BENCHMARK(BM_StoreMaintenance)->Arg(20)->Arg(200)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::instance().setStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
