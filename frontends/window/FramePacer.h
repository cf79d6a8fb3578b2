#pragma once

#include <limits>

namespace frontend {

// Decides, frame by frame, whether the window draws and whether it may sleep.
// A phone's battery goes on frames that show nothing new: while nothing
// moves, no input arrives and the picture stayed the same for a few frames,
// the window waits for events until the game's next scheduled change instead
// of stepping and drawing sixty times a second.
class FramePacer {
public:
    // Reactions to input or to a finished tween can show a frame or two late
    // (an update reads what a handler set after it ran): this many quiet
    // frames in a row before sleeping.
    static constexpr int kQuietFramesBeforeSleep = 3;
    // Longest sleep even with nothing scheduled: a change nothing announced
    // still shows within this time instead of never.
    static constexpr double kLongestWaitSeconds = 0.25;

    struct Frame {
        bool input = false;           // an event arrived (or a scripted command ran) before this frame
        bool pictureChanged = false;  // what this frame would draw differs from what is on screen
        bool mustDraw = false;        // first frame, exposed or resized, console open, a screenshot
        bool moving = false;          // the engine's demand: a tween, an awake body, a frame asked for
        double secondsToNextChange = std::numeric_limits<double>::infinity();  // game clock to the next scheduled change
        bool clockStopped = false;    // paused: the game clock does not run, so nothing comes due
    };

    explicit FramePacer(bool alwaysDraw = false) : alwaysDraw_(alwaysDraw) {}

    // Whether this frame is drawn; call once a frame, after the engine stepped.
    bool draw(const Frame& frame);
    // Seconds to wait for events before the next frame: 0 while awake.
    double waitSeconds() const;
    bool asleep() const { return !alwaysDraw_ && quietFrames_ >= kQuietFramesBeforeSleep; }
    bool alwaysDraw() const { return alwaysDraw_; }

private:
    bool alwaysDraw_;
    int quietFrames_ = 0;
    double secondsToNextChange_ = std::numeric_limits<double>::infinity();
};

}  // namespace frontend
