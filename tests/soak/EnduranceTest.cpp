// One hour of game time in the endless garden, run after run, with the
// process's resident memory sampled along the way: it must stay flat.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontends/PlayFixture.h"

namespace {

using testsupport::PlayTest;

#if HARVEST_SANITIZE
// The sanitizer's quarantine holds freed memory on purpose, so resident memory
// says nothing there; it plays a shorter stretch and reports leaks itself.
constexpr double kDefaultSeconds = 300.0;
constexpr bool kMeasureMemory = false;
#else
constexpr double kDefaultSeconds = 3600.0;
constexpr bool kMeasureMemory = true;
#endif

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

class Endurance : public PlayTest {};

TEST_F(Endurance, AnHourOfEndlessPlayKeepsResidentMemoryFlat) {
    const char* env = std::getenv("HARVEST_SOAK_SECONDS");
    const double seconds = env && *env ? std::atof(env) : kDefaultSeconds;
    boot(0, 41, true);
    AutoPlayer player(*automation);
    engine::Engine& engine = session->engine();
    std::vector<std::pair<double, long>> curve;  // (game seconds, resident kB)
    double nextSample = 0.0;
    int runs = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    while (engine.time().time < seconds) {
        const AutoPlayer::LevelResult result = player.playLevel(seconds);
        ASSERT_TRUE(result.finished) << "endless run " << runs << " did not end";
        ++runs;
        const std::vector<std::string> found = errors();
        ASSERT_TRUE(found.empty()) << found.front();
        engine::Log::instance().memory().clear();
        ASSERT_TRUE(player.advance(result));
        if (engine.time().time >= nextSample) {
            curve.emplace_back(engine.time().time, ResidentKilobytes());
            nextSample += seconds / 12;
        }
    }
    curve.emplace_back(engine.time().time, ResidentKilobytes());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::string line = "[soak] " + std::to_string(runs) + " endless runs, " + std::to_string(int(engine.time().time)) +
                       " s of game time in " + std::to_string(int(wall)) + " s; resident kB:";
    for (const auto& [t, kb] : curve) line += " " + std::to_string(int(t)) + "s=" + std::to_string(kb);
    std::printf("%s\n", line.c_str());
    if (!kMeasureMemory) return;
    // The first sample is taken after the first run, once caches are warm.
    ASSERT_GE(curve.size(), 3u);
    const long first = curve[1].second, last = curve.back().second;
    EXPECT_LT(last - first, 16 * 1024) << line;
}

}  // namespace
