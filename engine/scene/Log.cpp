#include "engine/scene/Log.h"

#include <algorithm>
#include <cstdio>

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

}  // namespace

std::string logQuote(std::string_view value, std::size_t limit) {
    std::string out = "\"";
    const std::size_t shown = std::min(value.size(), limit);
    for (std::size_t i = 0; i < shown; ++i) {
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

void StderrSink::write(const LogLine& line) {
    std::fprintf(stderr, "%s%s\n", prefixOf(line.level), line.text.c_str());
}

FileSink::FileSink(const std::string& path, std::uintmax_t capBytes)
    : file_(std::make_unique<LineFile>(path, capBytes)) {}

FileSink::~FileSink() = default;

bool FileSink::isOpen() const { return file_->isOpen(); }

void FileSink::write(const LogLine& line) {
    // A line of the log is one line of the file, whatever the text holds.
    std::string text = prefixOf(line.level);
    for (char c : line.text) text.push_back(c == '\n' || c == '\r' ? ' ' : c);
    file_->append(text);
}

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

bool RingBufferSink::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

void RingBufferSink::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

Log& Log::instance() {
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
    std::erase(sinks_, sink);
}

void Log::setStderrEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    stderrEnabled_ = enabled;
}

}  // namespace engine
