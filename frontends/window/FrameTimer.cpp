/*
 * Times frames on a steady clock: each tick stores the time since the previous one in a ring of
 * recent durations, which feeds the average and the frame rate.
 */
#include "frontends/window/FrameTimer.h"

#include <algorithm>
#include <numeric>

namespace frontend {

namespace {
const FrameTimer::Clock::time_point kProcessStart = FrameTimer::Clock::now();
}

FrameTimer::FrameTimer() : last_(Clock::now()) {}

double FrameTimer::tick() {
    auto now = Clock::now();
    double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    // With 120 slots, the 121st tick (frames_ is 120) lands on slot 0 again and replaces the
    // oldest duration.
    durations_[frames_ % kWindow] = seconds;
    ++frames_;
    return seconds;
}

double FrameTimer::averageFrameSeconds() const {
    const std::size_t n = std::min(frames_, kWindow);
    if (n == 0) return 0.0;
    return std::accumulate(durations_.begin(), durations_.begin() + static_cast<std::ptrdiff_t>(n), 0.0) /
           static_cast<double>(n);
}

double FrameTimer::secondsSinceTick() const { return std::chrono::duration<double>(Clock::now() - last_).count(); }

double FrameTimer::fps() const {
    double average = averageFrameSeconds();
    // Before the first tick the average is 0, which gives 0 here instead of a division by zero.
    return average > 0.0 ? 1.0 / average : 0.0;
}

double FrameTimer::secondsSinceProcessStart() {
    return std::chrono::duration<double>(Clock::now() - kProcessStart).count();
}

}  // namespace frontend
