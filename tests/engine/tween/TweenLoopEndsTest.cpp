// Where a looped tween ends: a frame far past the end, and a loop count of zero.
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// The engine is declared first because the three references below are bound from it in declaration
// order.
class TweenLoopEnds : public ::testing::Test {
protected:
    Engine engine;
    TweenManager& tweens = engine.tweens();
    Object& object = engine.scene().createObject("mover");
    Transform& t = object.transform();
};

TEST_F(TweenLoopEnds, ALongFramePastTheEndStepsOnlyForTheLoopsLeft) {
    struct Case {
        const char* what;
        LoopType type;
        float before;  // seconds played in ordinary frames first
        int stepsBefore;
        float end;     // the value the last loop ends on
    };
    // Three loops of one second; then one frame of ten seconds.
    const Case cases[] = {
        {"restart, from the start", LoopType::Restart, 0.0f, 0, 1.0f},
        {"restart, half into the second loop", LoopType::Restart, 1.5f, 1, 1.0f},
        {"yoyo, from the start", LoopType::Yoyo, 0.0f, 0, 1.0f},
        {"yoyo, on the way back", LoopType::Yoyo, 1.25f, 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lies outside the tweened range 0 to 1, so a setter that never ran can't pass for a
        // value.
        float v = -1.0f;
        int steps = 0, completed = 0;
        Tween tween = tweens.value(0.0f, 1.0f, 1.0f, [&](float f) { v = f; })
                          .setEase(Ease::Linear)
                          .setLoops(3, c.type)
                          .onStepComplete([&] { ++steps; })
                          .onComplete([&] { ++completed; });
        // 1.5 s of one-second loops finish the first and stop halfway into the second, hence one
        // step before the long frame.
        if (c.before > 0.0f) tweens.update(c.before);
        ASSERT_EQ(steps, c.stepsBefore);
        // Ten seconds would hold ten loops, but at most three are left; the time beyond them has
        // to be dropped.
        tweens.update(10.0f);
        EXPECT_EQ(steps, 3) << "one per loop, however long the frame";
        EXPECT_EQ(completed, 1);
        // A yoyo of three loops goes there, back and there again, so it too ends on 1; an even
        // count would end on 0.
        EXPECT_FLOAT_EQ(v, c.end);
        // The callbacks hold references to locals of this iteration, so the tween has to be over
        // before the next one.
        EXPECT_FALSE(tween.isActive());
    }
}

TEST_F(TweenLoopEnds, ZeroLoopsPlaysOnceAndFinishes) {
    struct Case {
        const char* what;
        LoopType type;
    };
    const Case cases[] = {{"restart", LoopType::Restart}, {"yoyo", LoopType::Yoyo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The move reads its start from the transform. Without this reset the second case would
        // start at 4, where the first ended, and halfway would read 4 instead of 2.
        t.setPosition({0.0f, 0.0f, 0.0f});
        int steps = 0, completed = 0;
        Tween tween = tweens.moveTo(t, {4, 0, 0}, 1.0f)
                          .setEase(Ease::Linear)
                          .setLoops(0, c.type)
                          .onStepComplete([&] { ++steps; })
                          .onComplete([&] { ++completed; });
        tweens.update(0.5f);
        EXPECT_NEAR(t.position().x, 2.0f, 1e-4f);
        tweens.update(0.5f);
        EXPECT_FLOAT_EQ(t.position().x, 4.0f);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween.isActive());
        // In the yoyo case a second loop would carry x back to 0 during this second.
        tweens.update(1.0f);
        EXPECT_FLOAT_EQ(t.position().x, 4.0f) << "no second play";
    }
}

}  // namespace
