/*
 * Checks in which frame a named delayed call fires, and what cancelling, destroying its owner or
 * pausing the clock does to it. Tests schedule calls on recorder components, step the engine frame
 * by frame and watch variables the callbacks set. Frames count from 1, and code running inside a
 * frame reads its own number as frameCount + 1. The callbacks capture locals by reference, so
 * those must outlive the stepping.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using testsupport::EngineTest;
using testsupport::Events;
using testsupport::Recorder;

namespace {

class DelayedCall : public EngineTest {
protected:
    // Steps frames of `frame` seconds until `fired` turns true; returns the 1-based frame it fired in, or 0.
    int frameOf(const bool& fired, int limit = 400, float frame = kFrame) {
        for (int n = 1; n <= limit; ++n) {
            step(frame);
            if (fired) return n;
        }
        // No expected frame is 0, so a call that never fires within the limit fails the comparison
        // instead of looping forever.
        return 0;
    }

    Recorder& owner() { return record(object("o"), "a"); }
};

struct DelayCase {
    float delay;
    int scheduledInFrame;  // 0: before the first frame, else inside that frame's update
    int firesInFrame;
    float frame = 1.0f / 60.0f;  // frame time
};
// GoogleTest finds this by argument type when it prints a failing case, so it has to stay in the
// namespace of DelayCase.
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.delay << " s from frame " << c.scheduledInFrame << " in " << c.frame << " s frames";
}

class DelayTable : public DelayedCall, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTable, FiresAfterExactlyTheDelay) {
    const DelayCase& c = GetParam();
    auto& a = owner();
    bool fired = false;
    auto schedule = [&] { a.invoke("go", c.delay, [&] { fired = true; }); };
    // The hook below can't match 0, since frameCount + 1 starts at 1, so this case is scheduled
    // here, before any step.
    if (c.scheduledInFrame == 0) schedule();
    a.on["update"] = [&](Recorder&) {
        if (int(engine.time().frameCount) + 1 == c.scheduledInFrame) schedule();
    };
    EXPECT_EQ(frameOf(fired, 400, c.frame), c.firesInFrame);
}

// At 60 frames a second, 0.1 s is 6 frames: scheduled in frame 3, it fires in frame 9. A zero
// delay set during the update of frame 5 still fires in frame 5, so due calls run after that
// update.
INSTANTIATE_TEST_SUITE_P(Delays, DelayTable,
                         ::testing::Values(DelayCase{1.0f, 0, 60}, DelayCase{0.5f, 0, 30}, DelayCase{2.5f, 0, 150},
                                           DelayCase{0.0f, 0, 1}, DelayCase{1.0f, 10, 70},
                                           DelayCase{0.1f, 3, 9}, DelayCase{0.0f, 5, 5},
                                           // Fifty 0.02 s frames add up to a hair under 1 s in float steps.
                                           DelayCase{1.0f, 0, 50, 0.02f}, DelayCase{3.0f, 0, 150, 0.02f}));

TEST_F(DelayedCall, CancelByNameLeavesTheOthers) {
    auto& a = owner();
    // Each callback adds its own power of ten, so the sum tells which calls ran and how often.
    int fired = 0;
    a.invoke("x", 0.1f, [&] { fired += 1; });
    a.invoke("y", 0.1f, [&] { fired += 10; });
    EXPECT_TRUE(a.isInvoking("x"));
    a.cancelInvoke("x");
    EXPECT_FALSE(a.isInvoking("x"));
    EXPECT_TRUE(a.isInvoking("y"));
    steps(10);
    EXPECT_EQ(fired, 10);
    EXPECT_FALSE(a.isInvoking("y"));
}

TEST_F(DelayedCall, CancelAllStopsEveryCallOfThatComponent) {
    auto& a = owner();
    auto& b = record(object("p"), "b");
    int fired = 0;
    a.invoke("x", 0.1f, [&] { fired += 1; });
    a.invoke("y", 0.2f, [&] { fired += 10; });
    // Same name as a call of the other component: names belong to their component, so cancelling
    // there must not touch this one.
    b.invoke("x", 0.1f, [&] { fired += 100; });
    a.cancelInvoke();
    steps(20);
    EXPECT_EQ(fired, 100);
}

TEST_F(DelayedCall, DiesWithItsComponent) {
    auto& a = owner();
    auto& b = record(object("p"), "b");
    bool aFired = false;
    bool bFired = false;
    a.invoke("x", 0.1f, [&] { aFired = true; });
    b.invoke("x", 0.0f, [&] { bFired = true; });
    // Two ways for an owner to go: here with its whole object, below as a single component.
    a.object().destroy();
    b.destroy();  // due in this very frame, but its owner is already on the way out
    steps(20);
    EXPECT_FALSE(aFired);
    EXPECT_FALSE(bFired);
}

TEST_F(DelayedCall, CallMayScheduleAnotherCall) {
    auto& a = owner();
    int firstFrame = 0;
    bool second = false;
    a.invoke("first", 0.5f, [&] {
        firstFrame = int(engine.time().frameCount) + 1;
        // The second delay counts from the moment the first call fires: 30 frames, then 30 more,
        // gives frame 60.
        a.invoke("second", 0.5f, [&] { second = true; });
    });
    EXPECT_EQ(frameOf(second), 60);
    EXPECT_EQ(firstFrame, 30);
}

TEST_F(DelayedCall, ZeroDelayCallScheduledByACallWaitsForTheNextFrame) {
    auto& a = owner();
    int frames[2] = {0, 0};
    a.invoke("first", 0.0f, [&] {
        frames[0] = int(engine.time().frameCount) + 1;
        // Already due when scheduled, but held until the next frame. Otherwise a call that keeps
        // scheduling itself with no delay would never let the frame end.
        a.invoke("second", 0.0f, [&] { frames[1] = int(engine.time().frameCount) + 1; });
    });
    steps(3);
    EXPECT_EQ(frames[0], 1);
    EXPECT_EQ(frames[1], 2);
}

TEST_F(DelayedCall, PausedClockHoldsCalls) {
    auto& a = owner();
    bool fired = false;
    a.invoke("x", 0.1f, [&] { fired = true; });
    engine.time().paused = true;
    steps(100);
    EXPECT_FALSE(fired);
    engine.time().paused = false;
    // The 100 paused frames used up none of the delay, so the full 0.1 s, or 6 frames, is still to
    // run.
    EXPECT_EQ(frameOf(fired), 6);
}

}  // namespace
