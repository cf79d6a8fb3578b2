/*
 * Fans each log entry out to its destinations and gives it the form each one shows. Log::write
 * builds one LogLine and, under the log's mutex, passes it to the memory ring, then to stderr if
 * enabled, then to the added sinks in the order they were added. The stderr and file sinks have no
 * lock of their own and lean on that mutex; the ring has one, since readers reach it directly
 * through memory(). The log's mutex is not recursive, so a sink must not log from its own write.
 */
#include "engine/scene/Log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include <unistd.h>

#include "engine/scene/LineFile.h"

namespace engine {

namespace {

const char* prefixOf(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Info: break;
    }
    return "";
}

constexpr const char* kAnsiReset = "\033[0m";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The terminal code of a colour tag's value, or none when it is not a colour.
std::optional<std::string> ansiColor(std::string_view value) {
    // A value may be wrapped in matching quotes, single or double, which are stripped here; a lone
    // or unmatched quote makes it no colour.
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
        if (value.size() < 2 || value.back() != value.front()) return std::nullopt;
        value = value.substr(1, value.size() - 2);
    }
    int rgb[3] = {0, 0, 0};
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        for (char c : hex) {
            if (hexDigit(c) < 0) return std::nullopt;
        }
        if (hex.size() == 3) {
            // Times 17 doubles the digit: F gives 15 * 17 = 255, the same as FF.
            for (int k = 0; k < 3; ++k) rgb[k] = hexDigit(hex[std::size_t(k)]) * 17;
        } else if (hex.size() == 6 || hex.size() == 8) {
            // A1 gives 10 * 16 + 1 = 161. In the eight-digit form the last pair must be hex too
            // but is otherwise ignored.
            for (int k = 0; k < 3; ++k) rgb[k] = hexDigit(hex[std::size_t(2 * k)]) * 16 + hexDigit(hex[std::size_t(2 * k + 1)]);
        } else {
            return std::nullopt;
        }
    } else {
        static const std::pair<std::string_view, std::array<int, 3>> kNames[] = {
            {"red", {255, 0, 0}},     {"green", {0, 128, 0}},   {"blue", {0, 0, 255}},   {"yellow", {255, 255, 0}},
            {"orange", {255, 165, 0}}, {"white", {255, 255, 255}}, {"black", {0, 0, 0}}, {"grey", {128, 128, 128}},
            {"gray", {128, 128, 128}}, {"cyan", {0, 255, 255}}, {"magenta", {255, 0, 255}},
        };
        const auto it = std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& n) { return n.first == value; });
        if (it == std::end(kNames)) return std::nullopt;
        for (int k = 0; k < 3; ++k) rgb[k] = it->second[std::size_t(k)];
    }
    return "\033[38;2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]) + "m";
}

}  // namespace

std::string logQuote(std::string_view value, std::size_t limit) {
    std::string out = "\"";
    // The limit counts bytes of the value, not of the output: 50 bytes with a limit of 40 give the
    // first 40, the closing quote and then ... (50 bytes).
    const std::size_t shown = std::min(value.size(), limit);
    for (std::size_t i = 0; i < shown; ++i) {
        // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be negative
        // and be escaped as control characters.
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    out += '"';
    if (shown < value.size()) out += "... (" + std::to_string(value.size()) + " bytes)";
    return out;
}

StderrSink::StderrSink() : colors_(isatty(fileno(stderr)) != 0) {}

void StderrSink::write(const LogLine& line) {
    const std::string text = colors_ ? toAnsi(line.text) : line.text;
    std::fprintf(stderr, "%s%s\n", prefixOf(line.level), text.c_str());
}

std::string StderrSink::toAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    std::vector<std::string> stack;  // the codes of the colours open now
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag.substr(0, 6) == "color=") {
                    if (auto code = ansiColor(tag.substr(6))) {
                        stack.push_back(*code);
                        out += *code;
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color" && !stack.empty()) {
                    stack.pop_back();
                    // Closing blue inside red sends red's code again; closing the outermost colour
                    // sends the reset.
                    out += stack.empty() ? std::string(kAnsiReset) : stack.back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // A tag that is not understood also ends up here: only its < is copied and the scan goes
        // on right behind it, so in <b <color=red> the colour tag is still found.
        out.push_back(text[i]);
        ++i;
    }
    if (!stack.empty()) out += kAnsiReset;  // an unclosed colour ends with its line
    return out;
}

FileSink::FileSink(const std::string& path, std::uintmax_t capBytes)
    : file_(std::make_unique<LineFile>(path, capBytes)) {}

// Defined here, where LineFile is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
FileSink::~FileSink() = default;

bool FileSink::isOpen() const { return file_->isOpen(); }

bool FileSink::rotatedUnread() const { return file_->rotatedUnread(); }

void FileSink::write(const LogLine& line) {
    // A line of the log is one line of the file, whatever the text holds.
    std::string text = prefixOf(line.level);
    for (char c : line.text) text.push_back(c == '\n' || c == '\r' ? ' ' : c);
    file_->append(text);
}

// At least one slot, because with zero the full check in write would hold for an empty deque and
// pop from it.
RingBufferSink::RingBufferSink(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void RingBufferSink::write(const LogLine& line) {
    std::lock_guard lock(mutex_);
    if (lines_.size() == capacity_) lines_.pop_front();
    lines_.push_back(line);
}

std::vector<LogLine> RingBufferSink::lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

std::vector<std::string> RingBufferSink::texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& line : lines_) out.push_back(line.text);
    return out;
}

// Compares whole texts without the level prefix, so part of a line does not match.
bool RingBufferSink::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

void RingBufferSink::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

Log& Log::instance() {
    // Built on first use; C++ makes concurrent first calls wait for the one construction.
    static Log log;
    return log;
}

Log::Log() : memory_(std::make_shared<RingBufferSink>()), stderr_(std::make_shared<StderrSink>()) {}

void Log::write(LogLevel level, std::string text) {
    LogLine line{level, std::move(text)};
    std::lock_guard lock(mutex_);
    memory_->write(line);
    if (stderrEnabled_) stderr_->write(line);
    for (auto& sink : sinks_) sink->write(line);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(mutex_);
    // Removes each entry that points to this sink, and does nothing when there is none.
    std::erase(sinks_, sink);
}

void Log::setStderrEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    stderrEnabled_ = enabled;
}

}  // namespace engine
