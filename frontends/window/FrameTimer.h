#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace frontend {

// Real frame durations for the window loop: the time handed to the engine
// and the frame rate the console shows. The game itself only sees the
// engine clock.
class FrameTimer {
public:
    using Clock = std::chrono::steady_clock;

    FrameTimer();
    // Marks the end of a frame; returns its duration in seconds.
    double tick();
    // Average frames per second over the last frames.
    double fps() const;
    double averageFrameSeconds() const;
    // Time since the last tick: the work done in the current frame so far.
    double secondsSinceTick() const;
    std::size_t frames() const { return frames_; }

    // Time since the process started (a static initialised before main).
    static double secondsSinceProcessStart();

private:
    static constexpr std::size_t kWindow = 120;
    Clock::time_point last_;
    std::array<double, kWindow> durations_{};
    std::size_t frames_ = 0;
};

}  // namespace frontend
