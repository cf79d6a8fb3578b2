/*
 * Checks how GameOptions loads, limits and saves player settings and progress in the key-value
 * store. A start of the game is played by resetting the process state and calling Init again,
 * while the store and the fixture's clock carry on, so a test can prepare stored values, restart
 * and read what the game makes of them. Write counts show which setters skip unchanged values. The
 * date tests fix the time zone, because the registration day is local while the stored start time
 * is in UTC.
 */
#include <chrono>
#include <optional>
#include <string>

#include "CoreFixture.h"

namespace {

using namespace std::chrono_literals;

class GameOptionsTest : public CoreTest {
protected:
    // A later start of the game: the store stays, the process state does not.
    void restart() {
        // The reset has to come before Init, so that values are read from the store again and not
        // kept from the last start. Clearing the log between them leaves only the lines of the new
        // start.
        GameOptions::ResetForTests();
        clearLog();
        GameOptions::Init();
    }
};

const char* const kMark = "<color=#FFA100>[settings]</color> ";

// Packed local date of a UTC time point: UTC ticks since 0001-01-01, bit 63 set.
std::string packed(std::chrono::system_clock::time_point t) {
    // Whole seconds only: a fraction of a second in the time point would be lost, so the clock
    // times used with this helper must have none.
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    const std::uint64_t ticks = std::uint64_t(seconds + 62135596800) * 10000000ull;
    // With bit 63 set the signed number is negative, so the stored text begins with a minus sign.
    return std::to_string(std::int64_t(ticks | 0x8000000000000000ull));
}

TEST_F(GameOptionsTest, FirstStartOnAnEmptyStore) {
    ScopedTimeZone utc("UTC");
    GameOptions::Init();
    // Session is logged as it was read, 0, and only then counted up, which is why the store holds
    // 1 just below.
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"[settings] init", std::string(kMark) + "Coin: 0",
                                                    std::string(kMark) + "Level: 0", std::string(kMark) + "BestScore: 0",
                                                    std::string(kMark) + "LevelRetry: 0",
                                                    std::string(kMark) + "Session: 0"}));
    EXPECT_EQ(store.getInt("Session"), 1);
    EXPECT_EQ(GameOptions::Session(), 1);
    EXPECT_TRUE(GameOptions::Sound());
    EXPECT_TRUE(GameOptions::Vibrate());
    EXPECT_FALSE(GameOptions::LevelRetry());
    // With no earlier start to measure from, the current one stands in: zero days, and today as
    // the registration day.
    EXPECT_EQ(GameOptions::DaysAfter(), 0);
    EXPECT_EQ(GameOptions::RegDay(), "10.03.2024");
    const auto stored = store.getString("OpenSysTime");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, packed(testStartTime()));
    EXPECT_EQ(stored->front(), '-') << "a local date packs with bit 63 set";
    // Only Session and OpenSysTime are written by a start.
    EXPECT_EQ(store.writeCount(), 2);
}

// A damaged or edited store must not bring values out of range into the game. Each row stores a
// raw number, restarts and reads the value back through its getter.
TEST_F(GameOptionsTest, StoredValuesAreClampedOnReading) {
    struct Case {
        const char* key;
        int stored;
        int (*read)();
        int expected;
    };
    // Session is limited first and then counted up by the start, so 10000000 reads as 10000001 and
    // -9 becomes 0 and then 1. The switches are stored as "disabled": -3 counts as 0 and leaves
    // the sound on, while 7 counts as 1 and turns vibration off.
    const Case cases[] = {
        {"Coin", -4, [] { return GameOptions::Coin(); }, 0},
        {"Level", -4, [] { return GameOptions::Level(); }, 0},
        {"Level", 20000000, [] { return GameOptions::Level(); }, 10000000},
        {"BestScore", 10000001, [] { return GameOptions::BestScore(); }, 10000000},
        {"Session", 10000000, [] { return GameOptions::Session(); }, 10000001},
        {"Session", -9, [] { return GameOptions::Session(); }, 1},
        {"LevelRetry", 11, [] { return int(GameOptions::LevelRetry()); }, 1},
        {"LevelRetry", -1, [] { return int(GameOptions::LevelRetry()); }, 0},
        {"SoundDisabled", -3, [] { return int(GameOptions::Sound()); }, 1},
        {"SoundDisabled", 1, [] { return int(GameOptions::Sound()); }, 0},
        {"VibrateDisabled", 7, [] { return int(GameOptions::Vibrate()); }, 0},
        {"VibrateDisabled", 0, [] { return int(GameOptions::Vibrate()); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        store.setInt(c.key, c.stored);
        restart();
        EXPECT_EQ(c.read(), c.expected);
        // Several rows share a key or depend on defaults, so a row must not leave its value
        // behind.
        store.deleteKey(c.key);
    }
}

// The stored 10000001 is brought back to 10000000 on reading and counted up again, so the number
// settles instead of growing with each start. The log shows the value before counting.
TEST_F(GameOptionsTest, SessionAtTheLimitStaysJustAboveIt) {
    store.setInt("Session", 10000000);
    for (int start = 0; start < 3; ++start) {
        restart();
        EXPECT_EQ(GameOptions::Session(), 10000001);
        EXPECT_EQ(store.getInt("Session"), 10000001);
    }
    EXPECT_TRUE(engine::Log::instance().memory().contains(std::string(kMark) + "Session: 10000000"));
}

// These two setters compare with the current value first. Both are 0 on an empty store, so setting
// 0 writes nothing, and the second Level(4) leaves the count at 1.
TEST_F(GameOptionsTest, CoinAndLevelAreWrittenOnlyWhenTheyChange) {
    GameOptions::Level(0);
    GameOptions::Coin(0);
    EXPECT_EQ(store.writeCount(), 0);
    GameOptions::Level(4);
    GameOptions::Coin(-12);  // setters never clamp
    EXPECT_EQ(store.getInt("Level"), 4);
    EXPECT_EQ(store.getInt("Coin"), -12);
    GameOptions::Level(4);
    EXPECT_EQ(store.writeCount("Level"), 1);
    EXPECT_EQ(store.writeCount("Coin"), 1);
}

// A day won and the game closed on the win panel (before Next): the next
// start is on the next day. The record is kept apart from "Level", which goes
// on naming the day being played, and only counts for the day it was made on.
TEST_F(GameOptionsTest, AWinRecordedOnTheCurrentDayStartsTheNextOne) {
    struct Case {
        const char* name;
        int level;
        std::optional<int> won;  // "LevelWon" as stored
        int startsOn;
    };
    // A record counts only if it is exactly one above the stored level: 4 with 5 moves on to 5,
    // while 5 with 5 and 2 with 7 stay put. At the limit the record does match, but the level
    // cannot go higher.
    const Case cases[] = {
        {"won on the win panel, then closed", 4, 5, 5},
        {"no win recorded", 4, std::nullopt, 4},
        {"Next already moved past it", 5, 5, 5},
        {"a record from another day", 2, 7, 2},
        {"at the level limit", GameOptions::kLimit, GameOptions::kLimit + 1, GameOptions::kLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.deleteKey("LevelWon");
        store.setInt("Level", c.level);
        if (c.won) store.setInt("LevelWon", *c.won);
        restart();
        EXPECT_EQ(GameOptions::Level(), c.startsOn);
        EXPECT_EQ(store.getInt("Level"), c.startsOn);
        // The record is erased only when it moved the level. In the rows where a record exists but
        // the day stays, including the one at the limit, the key is expected to remain.
        EXPECT_EQ(store.hasKey("LevelWon"), c.won && c.startsOn == c.level) << "the record is done with once honoured";
        restart();
        EXPECT_EQ(GameOptions::Level(), c.startsOn) << "honoured once, not on every start";
    }
    store.deleteKey("LevelWon");
    // Drops the level left in memory by the last row before the setters are tried directly.
    GameOptions::ResetForTests();
    GameOptions::Level(3);
    // Stores the day after the current one, 3 + 1 = 4, which is the form the next start looks for.
    GameOptions::RecordWin();
    EXPECT_EQ(store.getInt("LevelWon"), 4);
    EXPECT_EQ(store.getInt("Level"), 3) << "a win does not move the day being played";
    GameOptions::ForgetWin();
    EXPECT_FALSE(store.hasKey("LevelWon"));
}

// The setter refuses only lower scores: 50 after 80 changes nothing and is not written, while a
// second 80 passes the comparison and costs another write.
TEST_F(GameOptionsTest, BestScoreOnlyRisesButAnEqualScoreIsWrittenAgain) {
    GameOptions::BestScore(80);
    ASSERT_EQ(store.writeCount("BestScore"), 1);
    GameOptions::BestScore(50);
    EXPECT_EQ(GameOptions::BestScore(), 80);
    EXPECT_EQ(store.writeCount("BestScore"), 1);
    GameOptions::BestScore(80);
    EXPECT_EQ(store.writeCount("BestScore"), 2);
    GameOptions::BestScore(90);
    EXPECT_EQ(store.getInt("BestScore"), 90);
    EXPECT_EQ(store.writeCount("BestScore"), 3);
}

// Unlike Coin, this setter does limit its input, turning -5 into 0. The score lives in memory
// alone, so it does not survive a restart.
TEST_F(GameOptionsTest, LevelScoreIsNeverNegativeAndNeverStored) {
    GameOptions::LevelScore(-5);
    EXPECT_EQ(GameOptions::LevelScore(), 0);
    GameOptions::LevelScore(40);
    EXPECT_EQ(GameOptions::LevelScore(), 40);
    EXPECT_EQ(store.writeCount(), 0);
}

// Setting a switch does not compare with the old value, so a repeated call writes again. Sound and
// vibration are saved as "disabled", which makes a missing key mean on; LevelRetry is saved as it
// is. The restart proves that reading undoes the inversion.
TEST_F(GameOptionsTest, SwitchesAreStoredInvertedOnEverySet) {
    GameOptions::Sound(false);
    EXPECT_EQ(store.getInt("SoundDisabled"), 1);
    GameOptions::Sound(false);
    EXPECT_EQ(store.writeCount("SoundDisabled"), 2);
    GameOptions::Vibrate(true);
    EXPECT_EQ(store.getInt("VibrateDisabled"), 0);
    EXPECT_EQ(store.writeCount("VibrateDisabled"), 1);
    GameOptions::LevelRetry(true);
    GameOptions::LevelRetry(true);
    EXPECT_EQ(store.getInt("LevelRetry"), 1);
    EXPECT_EQ(store.writeCount("LevelRetry"), 2);
    restart();
    EXPECT_FALSE(GameOptions::Sound());
    EXPECT_TRUE(GameOptions::Vibrate());
    EXPECT_TRUE(GameOptions::LevelRetry());
}

// Being non-zero is not enough: -2 reads as off, and so does a key that was never set.
TEST_F(GameOptionsTest, BoolKeysReadAboveZeroAsOn) {
    GameOptions::SetBool("Flag", true);
    EXPECT_EQ(store.getInt("Flag"), 1);
    EXPECT_TRUE(GameOptions::GetBool("Flag"));
    store.setInt("Flag", -2);
    EXPECT_FALSE(GameOptions::GetBool("Flag"));
    EXPECT_FALSE(GameOptions::GetBool("Absent"));
}

// Levels count from 0 inside and from 1 on screen, so 9 is shown as "DAY 10".
TEST_F(GameOptionsTest, LevelTextShowsTheLevelFromOne) {
    EXPECT_EQ(GameOptions::LevelText(), "DAY 1");
    GameOptions::Level(9);
    EXPECT_EQ(GameOptions::LevelText(), "DAY 10");
}

// A start reads the saved time of the one before and then replaces it with its own. After 74 hours
// that gives 3 whole days and still the date of the first start; 23 hours later the distance is
// taken from the second start, giving 0 days and the 13th.
TEST_F(GameOptionsTest, LaterStartsMeasureFromThePreviousStart) {
    ScopedTimeZone utc("UTC");
    GameOptions::Init();
    clock.advance(72h + 2h);
    restart();
    EXPECT_EQ(GameOptions::DaysAfter(), 3);
    EXPECT_EQ(GameOptions::RegDay(), "10.03.2024");
    EXPECT_EQ(*store.getString("OpenSysTime"), packed(testStartTime() + 74h));
    clock.advance(23h);
    restart();
    EXPECT_EQ(GameOptions::DaysAfter(), 0) << "23 hours are no whole day";
    EXPECT_EQ(GameOptions::RegDay(), "13.03.2024");
}

TEST_F(GameOptionsTest, DatesAreLocalWhileThePackedTicksAreUtc) {
    ScopedTimeZone plusFive("XYZ-5");  // five hours ahead of UTC
    const auto first = testStartTime() + 13h + 30min;  // 2024-03-10 22:00 UTC, 03:00 on the 11th locally
    clock.set(first);
    GameOptions::Init();
    EXPECT_EQ(GameOptions::RegDay(), "11.03.2024");
    EXPECT_EQ(*store.getString("OpenSysTime"), packed(first));
    // 26 hours hold one whole day, and the date shown is still the local one of the previous
    // start.
    clock.advance(26h);
    restart();
    EXPECT_EQ(GameOptions::RegDay(), "11.03.2024");
    EXPECT_EQ(GameOptions::DaysAfter(), 1);
}

// A value that cannot be read must neither stop the start nor stay in the store: the game behaves
// as on a first start, replaces the value with the current time and warns.
TEST_F(GameOptionsTest, UnreadableStartTimeCountsAsAbsentWithAWarning) {
    ScopedTimeZone utc("UTC");
    // Text with a valid beginning is refused too, so "12abc" is not taken as 12, and the row of
    // twenty nines is too large for 64 bits.
    const char* const broken[] = {
        "yesterday", "", "12abc", "99999999999999999999",
        "-4611686018427387905",  // local kind with ticks beyond 9999-12-31
        "3155378976000000000",   // unspecified kind, one tick past the end
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        store.setString("OpenSysTime", text);
        restart();
        EXPECT_EQ(GameOptions::DaysAfter(), 0);
        EXPECT_EQ(GameOptions::RegDay(), "10.03.2024");
        EXPECT_EQ(*store.getString("OpenSysTime"), packed(testStartTime()));
        bool warned = false;
        // The restart cleared the log, so a warning found here belongs to this row.
        for (const auto& line : engine::Log::instance().memory().lines())
            warned |= line.level == engine::LogLevel::Warning && line.text.find("OpenSysTime") != std::string::npos;
        EXPECT_TRUE(warned);
    }
    store.setInt("OpenSysTime", 5);  // a number where text belongs
    restart();
    EXPECT_EQ(GameOptions::RegDay(), "10.03.2024");
    EXPECT_EQ(*store.getString("OpenSysTime"), packed(testStartTime()));
}

TEST_F(GameOptionsTest, AHugeStartTimeIsQuotedAsAShortPrefix) {
    ScopedTimeZone utc("UTC");
    // The text is 50000000 digits plus 13 more bytes, counting the line break as one, which gives
    // the 50000013 expected in the warning.
    store.setString("OpenSysTime", std::string(50'000'000, '7') + "x\nforged line");
    restart();
    EXPECT_EQ(GameOptions::RegDay(), "10.03.2024");
    std::size_t warnings = 0;
    for (const auto& line : engine::Log::instance().memory().lines()) {
        if (line.text.find("OpenSysTime") == std::string::npos) continue;
        ++warnings;
        // The log line has to stay short however long the stored value is; the byte count stands
        // in for what was cut off.
        EXPECT_LT(line.text.size(), 200u);
        EXPECT_NE(line.text.find("(50000013 bytes)"), std::string::npos) << line.text;
    }
    EXPECT_EQ(warnings, 1u);
}

// Packing takes ticks counted from 1970 and unpacking returns local ticks counted from year 1, so
// the two differ by a fixed offset. That holds only because the zone is UTC; in another zone the
// local offset would be added as well.
TEST_F(GameOptionsTest, PackedDatesRoundTrip) {
    ScopedTimeZone utc("UTC");
    const std::int64_t unixTicks = 17100000000000000;  // a 2024 instant in 100 ns ticks
    const std::int64_t value = GameOptions::PackLocalDate(unixTicks);
    EXPECT_LT(value, 0);
    EXPECT_EQ(GameOptions::UnpackToLocalTicks(value), unixTicks + 621355968000000000);
}

}  // namespace
