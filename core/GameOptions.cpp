/*
 * Keeps the player's progress and settings in static fields and mirrors them to the key-value
 * store. Init loads the fields once, completes a win that was cut short, counts the session and
 * measures the time since the previous start; after that, setters change the field and write the
 * store, while the running level score stays in memory. Without a store, reads give 0 and writes
 * are dropped. Times are handled as ticks, ten million to the second, counted from the year 1.
 */
#include "core/GameOptions.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

int GameOptions::_coin = 0;
int GameOptions::_level = 0;
bool GameOptions::_levelRetry = false;
int GameOptions::_levelScore = 0;
int GameOptions::_bestScore = 0;
int GameOptions::_session = 0;
bool GameOptions::_sound = true;
bool GameOptions::_vibrate = true;
bool GameOptions::_shapes = true;
std::int64_t GameOptions::_openSysTimeDifference = 0;
std::string GameOptions::_regDay;

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kTicksPerDay = 86400 * kTicksPerSecond;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
// The last tick of 9999-12-31.
constexpr std::int64_t kMaxTicks = 3155378975999999999;
// The low 62 bits of a packed time hold the ticks. The top bit marks a local time, whose ticks are
// kept in UTC and must be converted when read.
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr std::uint64_t kLocalKind = 0x8000000000000000ull;

engine::KeyValueStore* store() {
    return engine::Engine::exists() ? engine::Engine::current().services().store : nullptr;
}

void writeInt(const char* key, int value) {
    if (engine::KeyValueStore* s = store()) s->setInt(key, value);
}

std::int32_t readRaw(const std::string& key) {
    engine::KeyValueStore* s = store();
    return s ? s->getInt(key) : 0;
}

// Division that rounds down for negative values too, where C++ rounds toward zero. For -1 /
// 10000000 the plain quotient is 0 with a remainder, and the signs differ, so the result is -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Ticks since 1970 (UTC) of the wall-clock time.
std::int64_t unixTicksNow() {
    // Uses the clock without a check; Init returns before this call when there is none.
    const auto now = engine::Engine::current().services().clock->now();
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    return std::chrono::duration_cast<Ticks>(now.time_since_epoch()).count();
}

// Local wall-clock ticks since 0001-01-01 of a UTC instant given in ticks since 1970.
std::optional<std::int64_t> localTicksFromUnix(std::int64_t unixTicks) {
    const std::int64_t seconds = floorDiv(unixTicks, kTicksPerSecond);
    // Because the seconds were rounded down, this is 0 to 9999999 even before 1970: -1 tick gives
    // second -1 and fraction 9999999.
    const std::int64_t fraction = unixTicks - seconds * kTicksPerSecond;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::nullopt;
    using namespace std::chrono;
    // Reads the local calendar date as if it were UTC, so the result counts wall-clock time.
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    const sys_days day = year_month_day{year{local.tm_year + 1900}, month{unsigned(local.tm_mon + 1)},
                                        std::chrono::day{unsigned(local.tm_mday)}};
    const std::int64_t wallSeconds =
        std::int64_t(day.time_since_epoch().count()) * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return wallSeconds * kTicksPerSecond + fraction + kUnixEpochTicks;
}

std::string formatDay(std::int64_t ticks) {
    using namespace std::chrono;
    // Moves the origin to 1970, which sys_days counts from, and drops the time of day. Ticks equal
    // to kUnixEpochTicks give "01.01.1970".
    const sys_days day{days{floorDiv(ticks - kUnixEpochTicks, kTicksPerDay)}};
    const year_month_day ymd{day};
    char text[16];
    std::snprintf(text, sizeof text, "%02u.%02u.%04d", unsigned(ymd.day()), unsigned(ymd.month()), int(ymd.year()));
    return text;
}

// The previous start in local wall ticks, or none (absent, or unreadable with a warning).
std::optional<std::int64_t> readPreviousStart(engine::KeyValueStore& s) {
    if (!s.hasKey("OpenSysTime")) return std::nullopt;
    const std::optional<std::string> text = s.getString("OpenSysTime");
    if (!text) return std::nullopt;  // a number where text belongs: the store has said so
    // A hand-edited store may hold anything here, of any length: quote a prefix.
    const std::string shown = engine::logQuote(*text);
    std::int64_t packed = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, packed);
    // The whole text must be consumed: "12x" parses as 12 but stops before the end and is refused.
    // A leading minus is accepted, which matters because packed local times are negative.
    if (ec == std::errc() && ptr == end) {
        if (auto ticks = GameOptions::UnpackToLocalTicks(packed)) return ticks;
        engine::logWarning("[settings] OpenSysTime " + shown + " is out of range; treated as absent");
        return std::nullopt;
    }
    engine::logWarning("[settings] OpenSysTime " + shown + " is not a number; treated as absent");
    return std::nullopt;
}

}  // namespace

std::int64_t GameOptions::PackLocalDate(std::int64_t unixTicks) {
    // The ticks stay in UTC, so a later read converts them with the time zone in force then.
    // Setting the top bit makes the signed result negative.
    const std::uint64_t ticks = std::uint64_t(unixTicks + kUnixEpochTicks) & kTicksMask;
    return static_cast<std::int64_t>(ticks | kLocalKind);
}

std::optional<std::int64_t> GameOptions::UnpackToLocalTicks(std::int64_t packed) {
    const std::uint64_t bits = static_cast<std::uint64_t>(packed);
    const std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // The mask lets through values well beyond the year 9999, so the range is checked before any
    // conversion.
    if (ticks > kMaxTicks) return std::nullopt;
    // Kinds other than local hold wall-clock ticks as they are.
    if ((bits & kLocalKind) == 0) return ticks;
    const auto local = localTicksFromUnix(ticks - kUnixEpochTicks);
    // The shift to local time can push an instant near either end of the range outside it, so the
    // result is checked again.
    if (!local || *local < 0 || *local > kMaxTicks) return std::nullopt;
    return local;
}

int GameOptions::GetInt(const std::string& name, int limit) {
    // A negative stored value becomes 0 and one above the limit becomes the limit; the store
    // itself is not corrected here.
    const int value = std::clamp<int>(readRaw(name), 0, limit);
    engine::logInfo("<color=#FFA100>[settings]</color> " + name + ": " + std::to_string(value));
    return value;
}

bool GameOptions::GetBool(const std::string& name) { return readRaw(name) > 0; }

void GameOptions::SetBool(const std::string& name, bool value) { writeInt(name.c_str(), value ? 1 : 0); }

void GameOptions::Init() {
    engine::logInfo("[settings] init");
    _coin = GetInt("Coin", kLimit);
    _level = GetInt("Level", kLimit);
    // RecordWin stores the level plus one. With level 4 and a stored win of 5, the game moves to
    // level 5, shown as "DAY 6". If the level had already advanced to 5, the win no longer matches
    // and is ignored.
    if (const std::int32_t won = readRaw("LevelWon"); won > 0 && won == _level + 1 && _level < kLimit) {
        // The day was won but the game closed before Next: start on the next day.
        engine::logInfo("[settings] day " + std::to_string(won) + " was won before the game closed; starting on day " +
                        std::to_string(won + 1));
        Level(_level + 1);
        // Comes after the level is written: if the game closes between the two steps, the leftover
        // win no longer matches the new level and cannot advance it twice.
        ForgetWin();
    }
    _bestScore = GetInt("BestScore", kLimit);
    _levelRetry = GetInt("LevelRetry", 10) > 0;
    // The three switches are stored as "disabled", so a value of 0, which is also what a missing
    // store gives, leaves them on.
    _sound = readRaw("SoundDisabled") < 1;
    _vibrate = readRaw("VibrateDisabled") < 1;
    _shapes = readRaw("ShapesDisabled") < 1;
    _session = GetInt("Session", kLimit) + 1;
    writeInt("Session", _session);

    engine::KeyValueStore* s = store();
    if (!engine::Engine::current().services().clock) {
        engine::logWarning("[settings] no clock: the time of this start is not recorded");
        _openSysTimeDifference = 0;
        return;
    }
    const std::int64_t nowUnix = unixTicksNow();
    // If the conversion to local time fails, the UTC time stands in for it.
    const std::int64_t nowLocal = localTicksFromUnix(nowUnix).value_or(nowUnix + kUnixEpochTicks);
    // Must be read before the end of Init overwrites the entry with the current start.
    const std::optional<std::int64_t> previous = s ? readPreviousStart(*s) : std::nullopt;
    if (previous) {
        _regDay = formatDay(*previous);
        _openSysTimeDifference = nowLocal - *previous;
    } else {
        _openSysTimeDifference = 0;
        _regDay = formatDay(nowLocal);
    }
    if (s) s->setString("OpenSysTime", std::to_string(PackLocalDate(nowUnix)));
}

void GameOptions::Coin(int value) {
    if (value == _coin) return;
    _coin = value;
    writeInt("Coin", value);
}

void GameOptions::Level(int value) {
    if (value == _level) return;
    _level = value;
    writeInt("Level", value);
}

// Leaves the current level as it is; the record only matters if the game closes before the level
// advances.
void GameOptions::RecordWin() { writeInt("LevelWon", _level + 1); }

void GameOptions::ForgetWin() {
    engine::KeyValueStore* s = store();
    if (s && s->hasKey("LevelWon")) s->deleteKey("LevelWon");
}

void GameOptions::LevelRetry(bool value) {
    _levelRetry = value;
    SetBool("LevelRetry", value);
}

// Counts whole 24-hour spans, not calendar days: 36 hours give 1. A clock set back by less than a
// day gives 0.
int GameOptions::DaysAfter() { return static_cast<int>(_openSysTimeDifference / kTicksPerDay); }

void GameOptions::LevelScore(int value) { _levelScore = value < 0 ? 0 : value; }

void GameOptions::BestScore(int value) {
    // A lower score is ignored, so the best score can only rise through this setter.
    if (value < _bestScore) return;
    _bestScore = value;
    writeInt("BestScore", value);
}

// Levels count from 0 and days from 1. Widening to 64 bits first keeps the addition from
// overflowing at the largest int.
std::string GameOptions::LevelText() { return "DAY " + std::to_string(std::int64_t(_level) + 1); }

void GameOptions::Sound(bool value) {
    _sound = value;
    writeInt("SoundDisabled", value ? 0 : 1);
}

void GameOptions::Vibrate(bool value) {
    _vibrate = value;
    writeInt("VibrateDisabled", value ? 0 : 1);
}

void GameOptions::Shapes(bool value) {
    _shapes = value;
    writeInt("ShapesDisabled", value ? 0 : 1);
}

// Resets only the fields in memory; the store keeps its entries, and a later Init would load them
// again.
void GameOptions::ResetForTests() {
    _coin = 0;
    _level = 0;
    _levelRetry = false;
    _levelScore = 0;
    _bestScore = 0;
    _session = 0;
    _sound = true;
    _vibrate = true;
    _shapes = true;
    _openSysTimeDifference = 0;
    _regDay.clear();
}
