#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The player's progress and settings, read once at start-up from the
// persistent store and written back key by key when they change. Properties
// are a getter and a setter of the same name: Level() reads, Level(n) writes.
class GameOptions {
public:
    static constexpr int kLimit = 10000000;

    static void Init();
    // Integer key `name` (0 when absent) clamped to [0, limit]; logged.
    static int GetInt(const std::string& name, int limit);
    static bool GetBool(const std::string& name);
    static void SetBool(const std::string& name, bool value);

    static int Coin() { return _coin; }
    static void Coin(int value);
    static int Level() { return _level; }
    static void Level(int value);
    // A won day is written down when it is won ("LevelWon": its 1-based day
    // number), before Next is pressed, so a game closed on the win panel
    // starts on the next day. `Level` keeps naming the day being played.
    static void RecordWin();
    // Next moved past the won day: the record is done with.
    static void ForgetWin();
    static bool LevelRetry() { return _levelRetry; }
    static void LevelRetry(bool value);
    // Whole days since the previous start, truncated toward zero.
    static int DaysAfter();
    // Date of the previous start ("dd.MM.yyyy"); today on a first start.
    static const std::string& RegDay() { return _regDay; }
    static int Session() { return _session; }
    static int LevelScore() { return _levelScore; }
    // Negative scores read as 0; never stored.
    static void LevelScore(int value);
    static int BestScore() { return _bestScore; }
    // Only a value not lower than the best is kept (and written, even if equal).
    static void BestScore(int value);
    // "DAY " and the 1-based level number.
    static std::string LevelText();
    static bool Sound() { return _sound; }
    static void Sound(bool value);
    static bool Vibrate() { return _vibrate; }
    static void Vibrate(bool value);
    // The colour-blind marks on crops ("ShapesDisabled", on unless stored off).
    static bool Shapes() { return _shapes; }
    static void Shapes(bool value);

    // The packed 64-bit date form of a time point as a local time: the UTC
    // tick count (100 ns since 0001-01-01) in bits 0-61, kind "local" in 62-63.
    static std::int64_t PackLocalDate(std::int64_t unixTicks);
    // Local wall-clock ticks since 0001-01-01 of a packed date, or none when
    // the value is out of range.
    static std::optional<std::int64_t> UnpackToLocalTicks(std::int64_t packed);

    // Test-only: every field back to its initial value.
    static void ResetForTests();

private:
    static int _coin;
    static int _level;
    static bool _levelRetry;
    static int _levelScore;
    static int _bestScore;
    static int _session;
    static bool _sound;
    static bool _vibrate;
    static bool _shapes;
    static std::int64_t _openSysTimeDifference;  // in 100 ns ticks
    static std::string _regDay;
};
