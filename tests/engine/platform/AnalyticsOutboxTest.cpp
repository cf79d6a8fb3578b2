/*
 * Runs OutboxAnalytics against real files in a temporary directory and checks the lines left on
 * disk, the durations returned and the messages logged. Events go in through the analytics calls
 * and come back either through linesOf, which fails the test on a line that is not JSON, or
 * through OutboxAnalytics::read, which passes over such lines. Time comes from a ManualClock, so
 * timestamps and durations can be compared as exact numbers. Error and warning counts come from
 * the process-wide in-memory log, which the fixture clears before a test starts, so that messages
 * of an earlier test are not counted.
 */
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/Log.h"
#include "engine/scene/ManualClock.h"
#include "engine/platform/OutboxAnalytics.h"
#include "support/FileLimits.h"
#include "support/TempDir.h"

using engine::AdAction;
using engine::AdType;
using engine::OutboxAnalytics;
using nlohmann::json;

namespace {

// A line that json::accept refuses is recorded as a failure and skipped, so json::parse does not
// throw and the lines after it are still compared. An empty line counts as not JSON, but the
// newline that ends the file does not add one.
std::vector<json> linesOf(const std::filesystem::path& file) {
    std::vector<json> out;
    std::istringstream text(TempDir::read(file));
    for (std::string line; std::getline(text, line);) {
        if (!json::accept(line)) {
            ADD_FAILURE() << "not JSON: " << line;
            continue;
        }
        out.push_back(json::parse(line));
    }
    return out;
}

int errorCount() {
    int n = 0;
    for (const auto& line : engine::Log::instance().memory().lines()) n += line.level == engine::LogLevel::Error;
    return n;
}

class AnalyticsOutboxTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::instance().memory().clear(); }

    TempDir dir;
    // Built from dir, so it has to stay declared after it.
    std::filesystem::path file = dir / "analytics-outbox.jsonl";
    // Time stands still until a test calls advance, so an expected "time" is this start plus the
    // advances made before the event.
    engine::ManualClock clock{std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'000'000))};
};

TEST_F(AnalyticsOutboxTest, EachEventIsOneJsonLineAppendedAcrossRuns) {
    {
        OutboxAnalytics analytics(clock, file);
        EXPECT_TRUE(analytics.isWriting());
        analytics.initialize();
        analytics.progression(engine::ProgressionStatus::Start, "DAY 3");
        clock.advance(std::chrono::milliseconds(1500));
        // Each line is on disk as soon as it is reported.
        EXPECT_EQ(linesOf(file).size(), 2u);
        analytics.progression(engine::ProgressionStatus::Fail, "DAY 3", 40);
    }
    {
        // The first object is gone by now, so this stands for a second run on the same file: it
        // must append to the three lines there, which gives five in all.
        OutboxAnalytics analytics(clock, file);
        analytics.design("shop:open");
        analytics.design(std::string("bad \xff utf-8"));
    }
    const auto lines = linesOf(file);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], (json{{"kind", "initialize"}, {"time", 1'700'000'000'000}}));
    EXPECT_EQ(lines[1], (json{{"kind", "progression"}, {"status", "start"}, {"name", "DAY 3"}, {"time", 1'700'000'000'000}}));
    // The clock was moved by 1500 ms before this event, hence 1'700'000'001'500. The start event
    // above has no "score" field, as it was reported without one.
    EXPECT_EQ(lines[2], (json{{"kind", "progression"},
                              {"status", "fail"},
                              {"name", "DAY 3"},
                              {"score", 40},
                              {"time", 1'700'000'001'500}}));
    EXPECT_EQ(lines[3]["id"], "shop:open");
    // Invalid UTF-8 from the game is replaced, not thrown.
    EXPECT_EQ(lines[4]["id"], "bad \xef\xbf\xbd utf-8");
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(AnalyticsOutboxTest, TimersRunOnTheInjectedClockWithoutPauses) {
    OutboxAnalytics analytics(clock, file);
    analytics.startTimer("rewardedMain");
    clock.advance(std::chrono::milliseconds(300));
    analytics.pauseTimer("rewardedMain");
    clock.advance(std::chrono::milliseconds(10'000));
    analytics.resumeTimer("rewardedMain");
    clock.advance(std::chrono::milliseconds(200));
    const auto duration = analytics.stopTimer("rewardedMain");
    // 300 ms before the pause plus 200 ms after it; the 10'000 ms in between are not counted.
    EXPECT_EQ(duration, 500);
    // The first stop ended the timer, so stopping it again gives 0 and not the old duration.
    EXPECT_EQ(analytics.stopTimer("rewardedMain"), 0);
    analytics.ad(AdAction::Show, AdType::RewardedVideo, "AdMob", "main", duration);

    const auto lines = linesOf(file);
    // The timer calls write nothing to the outbox; the one line is the ad event.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "ad");
    EXPECT_EQ(lines[0]["type"], "rewardedVideo");
    EXPECT_EQ(lines[0]["duration"], 500);
}

TEST_F(AnalyticsOutboxTest, AnUnwritableOutboxIsReportedOnceAndPlayGoesOn) {
    struct Case {
        const char* name;
        std::filesystem::path file;
    };
    // A regular file used as a parent directory makes the open itself fail, whatever the user's
    // permissions.
    TempDir::write(dir / "a-file", "x");
    // /dev/full opens fine and fails every write.
    for (const Case& c : {Case{"cannot open", dir / "a-file" / "outbox.jsonl"}, Case{"cannot write", "/dev/full"}}) {
        SCOPED_TRACE(c.name);
        // Both cases run inside one test, so SetUp's clear is not enough for the second count.
        engine::Log::instance().memory().clear();
        OutboxAnalytics analytics(clock, c.file);
        for (int i = 0; i < 5; ++i) analytics.design("tick");
        EXPECT_FALSE(analytics.isWriting());
        // This has to stay an ASSERT: with no logged line, back() below would be undefined.
        ASSERT_EQ(errorCount(), 1);
        const auto text = engine::Log::instance().memory().lines().back().text;
        EXPECT_NE(text.find(c.file.string()), std::string::npos) << text;
    }
}

TEST_F(AnalyticsOutboxTest, AShortWriteNeverJoinsTheNextProcesssFirstEvent) {
    {
        OutboxAnalytics analytics(clock, file);
        analytics.initialize();
        // The disk fills up in the middle of the next event.
        FileSizeLimit limit(std::filesystem::file_size(file) + 10);
        analytics.design("shop:open");
        analytics.design("shop:close");
    }
    // A process killed mid-write leaves a torn line of its own.
    std::ofstream(file, std::ios::app) << R"({"kind":"initia)";
    {
        OutboxAnalytics analytics(clock, file);
        analytics.initialize();
    }
    const auto events = OutboxAnalytics::read(file);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["kind"], "initialize");
    EXPECT_EQ(events[1]["kind"], "initialize");
    // The side file holds the killed process's fragment, closed with a newline, and no bytes of
    // the earlier short write in front of it.
    EXPECT_EQ(TempDir::read(file.string() + ".torn"), "{\"kind\":\"initia\n");
    EXPECT_EQ(errorCount(), 1) << "the refused write is reported once";
}

TEST_F(AnalyticsOutboxTest, TheReaderSkipsATornFinalLineWithAWarning) {
    TempDir::write(file, "{\"kind\":\"initialize\",\"time\":1}\nnot json\n{\"kind\":\"design\",\"id\":\"a\"}\n{\"kind\":\"des");
    const auto events = OutboxAnalytics::read(file);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["id"], "a");
    int warnings = 0;
    for (const auto& line : engine::Log::instance().memory().lines()) warnings += line.level == engine::LogLevel::Warning;
    // One warning is for "not json" in the middle and one for the cut-off last line; the whole
    // line between them is still returned as events[1].
    EXPECT_EQ(warnings, 2);
}

// An outbox of 3 GiB that ends in a torn line (nobody shipped it; then a
// crash): the start does not read it (it used to take seconds and gigabytes,
// and past 2 GiB the torn tail stayed, so the next event joined it). It is
// moved unread beside the outbox, said in one line, and events go on into a
// fresh file, each a whole line.
TEST_F(AnalyticsOutboxTest, AnOutboxPastItsCapIsSetAsideUnreadAndEventsStartClean) {
    // 3 GiB is 3221225472 bytes, more than a signed 32-bit offset can hold (2147483647).
    constexpr std::uintmax_t kSize = 3ull << 30;
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string torn = "{\"kind\":\"des";
        // Extending with ftruncate leaves a hole instead of written data, so on a file system with
        // sparse files this takes little space. The 12 bytes of the torn text then go at kSize -
        // 12 and end exactly at kSize.
        ASSERT_EQ(::ftruncate(fd, off_t(kSize - torn.size())), 0);
        ASSERT_EQ(::pwrite(fd, torn.data(), torn.size(), off_t(kSize - torn.size())), ssize_t(torn.size()));
        ::close(fd);
    }
    {
        OutboxAnalytics analytics(clock, file);
        EXPECT_TRUE(analytics.isWriting());
        analytics.design("after");
    }
    const auto lines = linesOf(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["id"], "after");
    // The full size is still there under the new name, so the file was moved whole and not cut
    // down.
    EXPECT_EQ(std::filesystem::file_size(file.string() + ".1"), kSize);
    int said = 0;
    for (const auto& line : engine::Log::instance().memory().lines())
        said += line.text.find("moved it unread to " + file.string() + ".1") != std::string::npos;
    EXPECT_EQ(said, 1);
}

}  // namespace
