#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LineFile;

// A value from outside (a stored option, a command) as a log line may show
// it: quoted, at most `limit` bytes of it, control characters escaped so that
// one value can never split a line; a longer value says how long it was.
std::string logQuote(std::string_view value, std::size_t limit = 40);

enum class LogLevel {
    Info,     // ordinary tagged lines such as "[game] init:..."
    Warning,  // something was refused or repaired; play goes on
    Error,    // something is broken; play goes on from a safe state
};

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// Where log lines go. The log fans every line out to all of its sinks.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogLine& line) = 0;
};

// Writes "text" for info lines and "warning: text" / "error: text" otherwise.
// On a terminal the lines' colour markup (<color=#FFA100>...</color>) shows
// as terminal colours; piped or redirected output keeps the markup verbatim.
class StderrSink final : public LogSink {
public:
    StderrSink();
    void write(const LogLine& line) override;
    bool colors() const { return colors_; }
    void setColors(bool colors) { colors_ = colors; }

    // The text with each <color=...> tag (#RGB, #RRGGBB, #RRGGBBAA or a
    // basic colour name) and </color> turned into 24-bit terminal colour
    // codes, nested colours restored on close; other text is left as it is.
    static std::string toAnsi(std::string_view text);

private:
    bool colors_ = false;
};

// Appends to a text file, one whole line per entry written at once, so a crash
// keeps the tail and a full disk never leaves a torn line. With a cap the file
// rotates to one previous file ("<path>.1") instead of growing without bound.
class FileSink final : public LogSink {
public:
    explicit FileSink(const std::string& path, std::uintmax_t capBytes = 0);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    bool isOpen() const;
    // True when the file was found past its cap at open and moved, unread, to "<path>.1".
    bool rotatedUnread() const;
    void write(const LogLine& line) override;

private:
    std::unique_ptr<LineFile> file_;
};

// Keeps the newest lines in memory, for the in-game console and for tests.
class RingBufferSink final : public LogSink {
public:
    explicit RingBufferSink(std::size_t capacity = 4096);

    void write(const LogLine& line) override;
    std::vector<LogLine> lines() const;
    std::vector<std::string> texts() const;
    bool contains(std::string_view text) const;
    void clear();
    std::size_t capacity() const { return capacity_; }

private:
    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<LogLine> lines_;
};

// The engine log. One per process; lines may come from any thread.
class Log {
public:
    static Log& instance();

    void info(std::string text) { write(LogLevel::Info, std::move(text)); }
    void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
    void error(std::string text) { write(LogLevel::Error, std::move(text)); }
    void write(LogLevel level, std::string text);

    // The ring buffer is always attached; stderr and file sinks are added by front-ends.
    RingBufferSink& memory() { return *memory_; }
    void addSink(std::shared_ptr<LogSink> sink);
    void removeSink(const std::shared_ptr<LogSink>& sink);

    // Sends stderr output nowhere (tests keep the memory sink only).
    void setStderrEnabled(bool enabled);

private:
    Log();

    std::mutex mutex_;
    std::shared_ptr<RingBufferSink> memory_;
    std::shared_ptr<StderrSink> stderr_;
    bool stderrEnabled_ = true;
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

inline void logInfo(std::string text) { Log::instance().info(std::move(text)); }
inline void logWarning(std::string text) { Log::instance().warning(std::move(text)); }
inline void logError(std::string text) { Log::instance().error(std::move(text)); }

}  // namespace engine
