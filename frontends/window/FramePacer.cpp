/*
 * Turns each frame's report into a draw decision and a wait: draw() stores the quiet count and
 * next change that waitSeconds() then reads.
 */
#include "frontends/window/FramePacer.h"

#include <algorithm>

namespace frontend {

bool FramePacer::draw(const Frame& frame) {
    const bool active = frame.input || frame.pictureChanged || frame.mustDraw || frame.moving;
    quietFrames_ = active ? 0 : std::min(quietFrames_ + 1, kQuietFramesBeforeSleep);
    secondsToNextChange_ = frame.clockStopped ? std::numeric_limits<double>::infinity() : frame.secondsToNextChange;
    return alwaysDraw_ || frame.pictureChanged || frame.mustDraw;
}

double FramePacer::waitSeconds() const {
    if (!asleep()) return 0.0;
    // An overdue change gives 0, and infinity while paused becomes the longest wait.
    return std::clamp(secondsToNextChange_, 0.0, kLongestWaitSeconds);
}

}  // namespace frontend
