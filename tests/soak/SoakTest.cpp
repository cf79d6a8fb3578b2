// Long play by the autoplayer: many levels and endless runs in a row, each
// one checked for a proper end and a clean log. The runs are cut into
// chunks so a parallel test run spreads them over the machine's cores.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontends/PlayFixture.h"

namespace {

using testsupport::PlayTest;

constexpr int kLevelChunks = 10;
constexpr int kLevelsPerChunk = 20;   // 200 levels in all
constexpr int kEndlessChunks = 4;
constexpr int kRunsPerChunk = 5;      // 20 endless runs in all
// Game-time caps: a level the autoplayer cannot finish fails the test
// instead of playing on for the default 20 minutes.
constexpr double kLevelCap = 300.0;
constexpr double kEndlessCap = 600.0;

class Soak : public PlayTest {
protected:
    // Plays `count` levels in one session, going on with "Next" or "Retry"
    // as a player would, and checks every one of them.
    void playOn(int count, double cap, bool endless) {
        AutoPlayer player(*automation);
        int expectedLevel = state()["options"]["level"];
        for (int i = 0; i < count; ++i) {
            const AutoPlayer::LevelResult result = player.playLevel(cap);
            SCOPED_TRACE(result.line());
            ASSERT_TRUE(result.finished) << "play " << i << " did not end";
            ASSERT_EQ(result.level, expectedLevel);
            ASSERT_EQ(result.endless, endless);
            const std::vector<std::string> found = errors();
            ASSERT_TRUE(found.empty()) << "play " << i << ": " << found.front();
            // One level's lines fit the log's memory; start each level afresh.
            engine::Log::instance().memory().clear();
            if (result.success && !endless) ++expectedLevel;
            ASSERT_TRUE(player.advance(result)) << "could not leave the end panel";
        }
    }
};

class SoakLevels : public Soak, public ::testing::WithParamInterface<int> {};
class SoakEndless : public Soak, public ::testing::WithParamInterface<int> {};

TEST_P(SoakLevels, PlayOn) {
    const int chunk = GetParam();
    // Each chunk starts further on, so the 200 levels spread over the level cycle.
    boot(chunk * 8, std::uint64_t(100 + chunk));
    playOn(kLevelsPerChunk, kLevelCap, false);
}

TEST_P(SoakEndless, PlayOn) {
    const int chunk = GetParam();
    boot(0, std::uint64_t(200 + chunk), true);
    playOn(kRunsPerChunk, kEndlessCap, true);
}

INSTANTIATE_TEST_SUITE_P(Chunk, SoakLevels, ::testing::Range(0, kLevelChunks));
INSTANTIATE_TEST_SUITE_P(Chunk, SoakEndless, ::testing::Range(0, kEndlessChunks));

}  // namespace
