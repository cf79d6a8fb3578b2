#include "engine/scene/Log.h"

#include <algorithm>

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

void StderrSink::write(const LogLine& line) {
    std::fprintf(stderr, "%s%s\n", prefixOf(line.level), line.text.c_str());
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::write(const LogLine& line) {
    if (!file_) return;
    std::fprintf(file_, "%s%s\n", prefixOf(line.level), line.text.c_str());
    std::fflush(file_);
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
