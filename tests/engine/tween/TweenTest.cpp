/*
 * Runs tweens on one object and reads the results back after exact steps of time. Most tests call
 * TweenManager::update through run(), which touches nothing else in the engine; those about frame
 * order or destruction call Engine::step, since destroyed objects and components go away at the
 * end of a frame. A tween is set up by chained setters, reads its start value when it begins to
 * play, and is dropped by the manager once it completes, is killed or loses its target. The tests
 * cover timing, easing, loops, sequences, killing, callbacks that change the manager, and floats
 * written in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// An engine with one object; the manager is stepped by exact times.
class TweenFixture : public ::testing::Test {
protected:
    // Declared first: the references below are bound from it in this order.
    Engine engine;
    TweenManager& tweens = engine.tweens();
    Object& object = engine.scene().createObject("mover");
    Transform& t = object.transform();

    float x() const { return t.position().x; }
    // Steps the manager in `frames` equal steps covering `seconds`.
    void run(float seconds, int frames = 1) {
        // run(1.25f, 75) makes 75 updates of 1/60 s. The steps are rounded floats, so their sum is
        // only near `seconds`, and values are compared with a tolerance.
        for (int i = 0; i < frames; ++i) tweens.update(seconds / static_cast<float>(frames));
    }
};

constexpr float kTol = 1e-4f;

}  // namespace

TEST_F(TweenFixture, DelayThenLinearTimingWithStartReadWhenItStarts) {
    bool completed = false;
    Tween tween = tweens.moveTo(t, {10, 0, 0}, 1.0f).setDelay(0.5f).setEase(Ease::Linear).onComplete([&] { completed = true; });
    run(0.25f);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    t.setPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    run(0.25f);
    // The delay has just run out with no time to spare, so x is the start value itself, 2 and not
    // the 0 it had when the tween was made.
    EXPECT_NEAR(x(), 2.0f, kTol);
    run(0.5f);
    // Halfway from 2 to 10: 2 + 0.5 * 8 = 6.
    EXPECT_NEAR(x(), 6.0f, kTol);
    EXPECT_TRUE(tween.isActive());
    run(0.5f);
    EXPECT_NEAR(x(), 10.0f, kTol);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(tween.isActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenFixture, ThirtyFramesOfASixtiethCompleteHalfASecondThroughTheEngine) {
    int completed = 0;
    tweens.scaleTo(t, 2.0f, 0.5f).onComplete([&] { ++completed; });
    // Thirty rounded sixtieths need not add up to exactly 0.5. The test pins the frame all the
    // same: not done after 29, done after 30, with no extra frame for a rounding remainder.
    for (int i = 0; i < 29; ++i) engine.step(1.0f / 60.0f);
    EXPECT_EQ(completed, 0);
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
}

TEST_F(TweenFixture, EasesAtHalfwayAndEnds) {
    struct Case {
        Ease ease;
        float half;
    };
    // The closed form 1 + (t - 1)^2 * (2.70158 (t - 1) + 1.70158) at t = 0.5, about 1.0877: the
    // ease is already past its end value halfway.
    const float outBack = 1.0f + 0.25f * (2.70158f * -0.5f + 1.70158f);
    for (const Case& c : {Case{Ease::Linear, 0.5f}, Case{Ease::InQuad, 0.25f}, Case{Ease::OutQuad, 0.75f},
                          Case{Ease::InOutQuad, 0.5f}, Case{Ease::OutQuart, 0.9375f}, Case{Ease::OutBack, outBack},
                          Case{Ease::InCubic, 0.125f}}) {
        EXPECT_NEAR(evaluate(c.ease, 0.5f), c.half, 1e-5f) << int(c.ease);
    }
    // Walks the enumeration by number, so it relies on the values running from 0 without gaps and
    // on InOutBounce being the last.
    for (int e = 0; e <= int(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(evaluate(Ease(e), 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(evaluate(Ease(e), 1.0f), 1.0f, 1e-5f) << e;
    }
}

// At 0.5 every symmetric in-out ease reads 0.5, like linear; a quarter and
// three quarters tell them all apart. Values from the closed forms, e.g.
// InOutSine (1 - cos(pi t)) / 2, InExpo 2^(10t - 10), OutBounce 7.5625 t^2 on its first arc.
TEST_F(TweenFixture, EveryEaseAtAQuarterAndThreeQuarters) {
    struct Case {
        Ease ease;
        float quarter, threeQuarters;
    };
    // The rows can be checked against each other. An Out ease is its In ease turned around, so
    // OutQuad at a quarter is 1 - InQuad at three quarters = 1 - 0.5625 = 0.4375. The two values
    // of an InOut row add up to 1.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.75f},
        {Ease::InSine, 0.07612047f, 0.6173166f},       {Ease::OutSine, 0.3826834f, 0.9238795f},
        {Ease::InOutSine, 0.1464466f, 0.8535534f},
        {Ease::InQuad, 0.0625f, 0.5625f},              {Ease::OutQuad, 0.4375f, 0.9375f},
        {Ease::InOutQuad, 0.125f, 0.875f},
        {Ease::InCubic, 0.015625f, 0.421875f},         {Ease::OutCubic, 0.578125f, 0.984375f},
        {Ease::InOutCubic, 0.0625f, 0.9375f},
        {Ease::InQuart, 0.00390625f, 0.3164062f},      {Ease::OutQuart, 0.6835938f, 0.9960938f},
        {Ease::InOutQuart, 0.03125f, 0.96875f},
        {Ease::InQuint, 0.0009765625f, 0.2373047f},    {Ease::OutQuint, 0.7626953f, 0.9990234f},
        {Ease::InOutQuint, 0.015625f, 0.984375f},
        {Ease::InExpo, 0.005524272f, 0.1767767f},      {Ease::OutExpo, 0.8232233f, 0.9944757f},
        {Ease::InOutExpo, 0.015625f, 0.984375f},
        {Ease::InCirc, 0.03175416f, 0.3385622f},       {Ease::OutCirc, 0.6614378f, 0.9682458f},
        {Ease::InOutCirc, 0.0669873f, 0.9330127f},
        {Ease::InBack, -0.06413656f, 0.1825903f},      {Ease::OutBack, 0.8174097f, 1.064137f},
        {Ease::InOutBack, -0.09968184f, 1.099682f},
        {Ease::InElastic, -0.005524272f, 0.08838835f}, {Ease::OutElastic, 0.9116117f, 1.005524f},
        {Ease::InOutElastic, 0.01196944f, 0.9880306f},
        {Ease::InBounce, 0.02734375f, 0.5273438f},     {Ease::OutBounce, 0.4726562f, 0.9726562f},
        {Ease::InOutBounce, 0.1171875f, 0.8828125f},
    };
    // With the order check in the loop this gives each ease exactly one row. An ease added after
    // InOutBounce moves the end of the enumeration, and the bound here and in the test above has
    // to move with it.
    ASSERT_EQ(std::size(cases), std::size_t(Ease::InOutBounce) + 1) << "one row per ease";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(int(c.ease), int(i)) << "rows in the order of the enumeration";
        EXPECT_NEAR(evaluate(c.ease, 0.25f), c.quarter, 2e-6f) << int(c.ease);
        EXPECT_NEAR(evaluate(c.ease, 0.75f), c.threeQuarters, 2e-6f) << int(c.ease);
    }
}

TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    float v = -1;
    tweens.value(0.0f, 1.0f, 1.0f, [&](float f) { v = f; });
    run(0.5f);
    // OutQuad at half is 1 - 0.5^2 = 0.75; a linear default would read 0.5.
    EXPECT_NEAR(v, 0.75f, kTol);
}

TEST_F(TweenFixture, RestartLoopsCarryLeftoverTimeAndCountSteps) {
    float v = -1;
    int steps = 0, completed = 0;
    tweens.value(0.0f, 1.0f, 1.0f, [&](float f) { v = f; })
        .setEase(Ease::Linear)
        .setLoops(3, LoopType::Restart)
        .onStepComplete([&] { ++steps; })
        .onComplete([&] { ++completed; });
    run(0.5f);
    EXPECT_NEAR(v, 0.5f, kTol);
    run(0.75f);  // 1.25 s: a quarter into the second loop
    EXPECT_NEAR(v, 0.25f, kTol);
    EXPECT_EQ(steps, 1);
    // Brings the total to 3 s and crosses two loop ends in one update, so the step count goes from
    // 1 to 3. The last loop must stay on 1 and not wrap to the start of a fourth.
    run(1.75f);
    EXPECT_NEAR(v, 1.0f, kTol);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, YoyoPlaysTheEasedCurveBackwards) {
    float v = -1;
    int completed = 0;
    tweens.value(0.0f, 1.0f, 1.0f, [&](float f) { v = f; })
        .setEase(Ease::OutQuart)
        .setLoops(2, LoopType::Yoyo)
        .onComplete([&] { ++completed; });
    run(0.25f);
    EXPECT_NEAR(v, evaluate(Ease::OutQuart, 0.25f), kTol);
    run(1.0f);  // 0.25 s into the way back
    // On the way back the curve is read at 1 - 0.25 = 0.75, which gives about 0.996. Easing the
    // way back afresh would give 1 - 0.684 = 0.316 instead.
    EXPECT_NEAR(v, evaluate(Ease::OutQuart, 0.75f), kTol);
    run(0.75f);
    EXPECT_NEAR(v, 0.0f, kTol);
    EXPECT_EQ(completed, 1);
}

// The same curve as above without callbacks, in 1/60 s frames: the bulk
// path of the manager has to turn the way back around too.
TEST_F(TweenFixture, YoyoWithoutCallbacksInSixtiethFramesReadsTheEasedWayBack) {
    float v = -1;
    // One tween through a setter and one on a transform, both without step, update or completion
    // callbacks.
    tweens.value(0.0f, 1.0f, 1.0f, [&](float f) { v = f; }).setEase(Ease::OutQuart).setLoops(2, LoopType::Yoyo);
    tweens.moveTo(t, {8, 0, 0}, 1.0f).setEase(Ease::OutQuart).setLoops(2, LoopType::Yoyo);
    run(1.25f, 75);
    EXPECT_NEAR(v, evaluate(Ease::OutQuart, 0.75f), kTol);
    // The error of the eased value is multiplied by the distance of 8, hence the wider tolerance.
    EXPECT_NEAR(x(), 8.0f * evaluate(Ease::OutQuart, 0.75f), 1e-3f);
    // 1.75 s in all, so the curve is read at 2 - 1.75 = 0.25.
    run(0.5f, 30);
    EXPECT_NEAR(v, evaluate(Ease::OutQuart, 0.25f), kTol);
}

TEST_F(TweenFixture, ForeverYoyoKeepsRunningAndStepsOnEveryLoop) {
    int steps = 0;
    // A loop count of -1 means without end.
    Tween hover = tweens.localMoveYTo(t, 1.0f, 0.8f).setLoops(-1, LoopType::Yoyo).onStepComplete([&] { ++steps; });
    for (int i = 0; i < 60 * 100; ++i) tweens.update(1.0f / 60.0f);
    EXPECT_TRUE(hover.isActive());
    // One loop is 48 frames, and 6000 / 48 is exactly 125, so the last step falls on the very last
    // frame. Time lost at the loop ends would show as 124.
    EXPECT_EQ(steps, 125);  // 100 s / 0.8 s
    EXPECT_GE(t.localPosition().y, -kTol);
    EXPECT_LE(t.localPosition().y, 1.0f + kTol);
}

TEST_F(TweenFixture, IntegerTweenRoundsHalfToEven) {
    std::vector<int> seen;
    tweens.value(0, 10, 1.0f, [&](int i) { seen.push_back(i); }).setEase(Ease::Linear);
    run(0.25f);  // 2.5
    run(0.1f);   // 3.5
    run(0.3f);   // 6.5
    run(0.35f);  // 10
    // The ties 2.5, 3.5 and 6.5 go to the even neighbours 2, 4 and 6. Rounding halves up would
    // give 3, 4 and 7.
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 6, 10}));
}

TEST_F(TweenFixture, ZeroDurationCompletesAtFirstUpdate) {
    int completed = 0;
    tweens.moveTo(t, {3, 0, 0}, 0.0f).onComplete([&] { ++completed; });
    // Creation alone completes nothing, even with no duration; otherwise a callback chained on
    // afterwards would come too late.
    EXPECT_EQ(completed, 0);
    // An update of zero seconds is enough, since there is no time left to wait for.
    run(0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(x(), 3.0f);
}

TEST_F(TweenFixture, LaterStartedTweenWinsOnTheSameProperty) {
    tweens.moveTo(t, {10, 0, 0}, 1.0f).setEase(Ease::Linear);
    tweens.moveTo(t, {-10, 0, 0}, 2.0f).setEase(Ease::Linear);
    run(0.5f);  // the second starts from where the first just put it (5)
    // In the first update the earlier tween writes 5 before the later one reads its start. A
    // quarter of the way from 5 to -10 is 5 - 3.75 = 1.25.
    EXPECT_NEAR(x(), 1.25f, kTol);
    run(0.5f);  // the first one ends at +10 but the second writes after it
    // Halfway from 5 to -10. Swapping the order of the two writes would leave x at 10.
    EXPECT_NEAR(x(), -2.5f, kTol);
}

TEST_F(TweenFixture, OfTwoTweensStartedInOneCompletionTheLaterWins) {
    // The completion runs inside an update, so both moves are made while the manager is walking
    // its tweens. They must still be played in the order they were started.
    tweens.value(0.0f, 1.0f, 0.1f, [](float) {}).onComplete([&] {
        tweens.moveTo(t, {10, 0, 0}, 1.0f).setEase(Ease::Linear);
        tweens.moveTo(t, {-10, 0, 0}, 1.0f).setEase(Ease::Linear);
    });
    // Completes the short tween; the two moves it starts don't advance until the next update.
    run(0.1f);
    run(0.5f);  // the second starts from where the first just put it (5)
    EXPECT_NEAR(x(), -2.5f, kTol);
    run(0.5f);
    EXPECT_NEAR(x(), -10.0f, kTol);
}

TEST_F(TweenFixture, OneAxisMoveLeavesTheOtherAxesToOthers) {
    tweens.moveYTo(t, 4.0f, 1.0f).setEase(Ease::Linear);
    run(0.5f);
    // Changes x and z and keeps the tweened y. A move that wrote back the whole position read at
    // its start would undo this.
    t.setPosition({7, t.position().y, 1});
    run(0.25f);
    EXPECT_NEAR(t.position().x, 7.0f, kTol);
    EXPECT_NEAR(t.position().y, 3.0f, kTol);
    EXPECT_NEAR(t.position().z, 1.0f, kTol);
}

TEST_F(TweenFixture, RotationsRelativeAndShortestWay) {
    // More than a full turn. Halfway is 225 degrees and the end reads as 450 - 360 = 90. Blending
    // only between the start and end orientations would lose the extra turn and pass through 45.
    tweens.rotateBy(t, {0, 450, 0}, 1.0f).setEase(Ease::Linear);
    run(0.5f);
    EXPECT_NEAR(t.eulerAngles().y, 225.0f, 0.01f);
    run(0.5f);
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, 0.01f);

    Object& dial = engine.scene().createObject("dial");
    dial.transform().setEulerAngles({0, 90, 0});
    // About the world x axis, added to the yaw already there.
    tweens.rotateBy(dial.transform(), {-90, 0, 0}, 1.0f, Space::World).setEase(Ease::Linear);
    run(1.0f);
    // A turn about a world axis is multiplied on the left of the rotation already there; on the
    // right it would turn about the object's own x axis.
    const glm::quat expected = quatFromEuler({-90, 0, 0}) * quatFromEuler({0, 90, 0});
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::abs(glm::dot(dial.transform().rotation(), expected)), 1.0f, 1e-4f);

    Object& turner = engine.scene().createObject("turner");
    turner.transform().setEulerAngles({0, 10, 0});
    // From 10 to 350 the short way is 20 degrees backwards, so halfway is 0.
    tweens.rotateTo(turner.transform(), glm::vec3{0, 350, 0}, 1.0f).setEase(Ease::Linear);
    run(0.5f);
    EXPECT_NEAR(turner.transform().eulerAngles().y, 0.0f, 0.01f);  // through 0, not 180
}

TEST_F(TweenFixture, PathsRunAtConstantSpeedFromTheStartPosition) {
    t.setPosition({0, 0, 0});
    // The start position counts as the first point: 1 unit along x and 3 along y make 4 units in 4
    // s. After 1 s the object is at the corner, after 3 s it is 2 units up the second leg,
    // although the legs differ in length.
    tweens.pathTo(t, {{1, 0, 0}, {1, 3, 0}}, 4.0f).setEase(Ease::Linear);
    run(1.0f);
    EXPECT_NEAR(glm::length(t.position() - glm::vec3(1, 0, 0)), 0.0f, kTol);
    run(2.0f);
    EXPECT_NEAR(glm::length(t.position() - glm::vec3(1, 2, 0)), 0.0f, kTol);

    Object& parent = engine.scene().createObject("parent");
    parent.transform().setPosition({0, 10, 0});
    Object& child = engine.scene().createObject("child");
    child.transform().setParent(&parent.transform(), false);
    // The child's local position starts at the origin, so the way is 2 up and 2 down. Half of it
    // is the top, and the parent adds its 10: 12 in the world.
    tweens.localPathTo(child.transform(), {{0, 2, 0}, {0, 0, 0}}, 1.0f).setEase(Ease::Linear);
    run(0.5f);
    EXPECT_NEAR(child.transform().position().y, 12.0f, kTol);
}

TEST_F(TweenFixture, JumpArcsOverAnEasedWay) {
    // A height of 1 and two hops in one second: each hop takes half a second and peaks in its
    // middle, at 0.25 s and 0.75 s, while x runs evenly to 4.
    tweens.jumpTo(t, {4, 0, 0}, 1.0f, 2, 1.0f).setEase(Ease::Linear);
    run(0.25f);
    EXPECT_NEAR(x(), 1.0f, kTol);
    EXPECT_NEAR(t.position().y, 1.0f, kTol);  // top of the first hop
    run(0.25f);
    EXPECT_NEAR(t.position().y, 0.0f, kTol);  // landing between the hops
    run(0.5f);
    EXPECT_NEAR(x(), 4.0f, kTol);
    EXPECT_NEAR(t.position().y, 0.0f, kTol);
}

TEST_F(TweenFixture, SequenceChainsReadStartsWhenReachedAndRunCalls) {
    t.setLocalScale(glm::vec3(1));
    std::vector<std::string> calls;
    Sequence s = tweens.sequence()
                     .append(tweens.scaleTo(t, {0.5f, 0.9f, 0.5f}, 0.1f).setEase(Ease::Linear))
                     .appendInterval(0.25f)
                     .append(tweens.scaleTo(t, {0.9f, 0.5f, 0.9f}, 0.35f).setEase(Ease::Linear))
                     .appendCallback([&] { calls.push_back("end"); })
                     .insertCallback(0.2f, [&] { calls.push_back("pause"); })
                     .onComplete([&] { calls.push_back("complete"); });
    // 0.1 + 0.25 + 0.35. The callbacks take no time, and the one inserted at 0.2 falls within that
    // length, so neither adds to it.
    EXPECT_NEAR(s.duration(), 0.7f, kTol);
    run(0.05f);
    EXPECT_NEAR(t.localScale().y, 0.95f, kTol);
    // Now at 0.2 s, inside the interval: the scale holds the first tween's end, and the callback
    // placed at exactly this time has already run.
    run(0.15f);
    EXPECT_NEAR(t.localScale().y, 0.9f, kTol);
    EXPECT_EQ(calls, (std::vector<std::string>{"pause"}));
    // 0.525 s is 0.175 s into the second scale. x goes from 0.5 to 0.9 and y from 0.9 to 0.5, so
    // both cross 0.7. Starts read when the sequence was built would have been 1.
    run(0.325f);  // halfway through the second scale, which starts from the first one's end
    EXPECT_NEAR(t.localScale().x, 0.7f, kTol);
    EXPECT_NEAR(t.localScale().y, 0.7f, kTol);
    run(0.175f);
    // The appended callback and the completion fall on the same moment, the end; the sequence's
    // own completion comes last.
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "end", "complete"}));
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenFixture, YoyoSequencePlaysEverythingBackwardsPausesIncluded) {
    int completed = 0;
    tweens.sequence()
        .appendInterval(1.0f)
        .append(tweens.moveTo(t, {4, 0, 0}, 2.0f).setEase(Ease::Linear))
        .appendInterval(1.0f)
        .setLoops(2, LoopType::Yoyo)
        .onComplete([&] { ++completed; });
    struct Expect {
        float time;
        float x;
    };
    float now = 0;
    // Forwards the move runs from 1 s to 3 s, with x resting at 4 until 4 s. Backwards the same
    // rest lasts until 5 s, the move until 7 s and the first pause until 8 s.
    for (const Expect& e : {Expect{0.5f, 0}, Expect{2.0f, 2}, Expect{3.5f, 4}, Expect{4.5f, 4}, Expect{5.0f, 4},
                            Expect{6.0f, 2}, Expect{7.5f, 0}}) {
        // The times in the table are absolute, so each step plays only the difference.
        run(e.time - now);
        now = e.time;
        EXPECT_NEAR(x(), e.x, kTol) << "at " << e.time;
    }
    EXPECT_EQ(completed, 0);
    run(0.5f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, RestartSequenceRewindsAndInsertedTweensRunTogether) {
    Object& other = engine.scene().createObject("other");
    int steps = 0;
    tweens.sequence()
        .append(tweens.moveTo(t, {2, 0, 0}, 1.0f).setEase(Ease::Linear))
        .insert(0.0f, tweens.scaleTo(other.transform(), 3.0f, 2.0f).setEase(Ease::Linear))
        .setLoops(2, LoopType::Restart)
        .onStepComplete([&] { ++steps; });
    run(0.5f);
    EXPECT_NEAR(x(), 1.0f, kTol);
    // From 1 to 3 in 2 s, a quarter done: 1.5.
    EXPECT_NEAR(other.transform().localScale().x, 1.5f, kTol);
    run(2.0f);  // 0.5 s into the second loop
    EXPECT_EQ(steps, 1);
    // The second loop plays from the start values of the first, x = 0 and scale 1. Starts read
    // anew would be the ends just reached, and the object would stay at 2.
    EXPECT_NEAR(x(), 1.0f, kTol);
    EXPECT_NEAR(other.transform().localScale().x, 1.5f, kTol);
}

TEST_F(TweenFixture, KillingASequenceKillsItsTweensWithoutCompletion) {
    int completed = 0;
    Tween inner = tweens.moveTo(t, {4, 0, 0}, 1.0f).onComplete([&] { ++completed; });
    Sequence s = tweens.sequence().append(inner).onComplete([&] { ++completed; }).setId(TweenId(7));
    run(0.5f);
    const float stopped = x();
    // Counts the sequence as one; the tween inside it goes along without being counted.
    EXPECT_EQ(tweens.kill(TweenId(7)), 1);
    EXPECT_FALSE(s.isActive());
    EXPECT_FALSE(inner.isActive());
    run(1.0f);
    // The position stays where the kill caught it, neither finished nor rewound.
    EXPECT_FLOAT_EQ(x(), stopped);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenFixture, KillByIdentityTargetAndHandleRunNoCompletion) {
    Object& other = engine.scene().createObject("other");
    int completed = 0;
    auto count = [&] { ++completed; };
    // The identity is a label apart from the target: this tween and the next share the label
    // `object`, though the next one moves `other`.
    tweens.scaleTo(t, 2.0f, 1.0f).setId(object).onComplete(count);
    tweens.moveTo(other.transform(), {1, 0, 0}, 1.0f).setId(object).onComplete(count);
    float alpha = 1;
    // No identity here, only a link to the object, which makes it the target.
    tweens.value(1.0f, 0.0f, 1.0f, [&](float a) { alpha = a; }, object.handle()).onComplete(count);
    Tween byHandle = tweens.moveTo(other.transform(), {0, 5, 0}, 1.0f).onComplete(count);
    Tween byValue = tweens.scaleTo(other.transform(), 3.0f, 1.0f).setId(TweenId(42)).onComplete(count);
    // Survives the kill by identity, but not the one by target that follows.
    Tween survivor = tweens.localMoveTo(t, {0, 0, 9}, 1.0f);

    EXPECT_TRUE(tweens.isTweening(object));
    // Goes by label alone: the scale of t and the move of `other`.
    EXPECT_EQ(tweens.kill(object), 2);
    EXPECT_FALSE(tweens.isTweening(object));
    EXPECT_EQ(tweens.killTarget(object), 2);  // the fade linked to it and the local move
    EXPECT_FALSE(survivor.isActive());
    EXPECT_EQ(tweens.kill(TweenId(42)), 1);
    // A number used as an identity works like an object used as one.
    EXPECT_FALSE(byValue.isActive());
    byHandle.kill();
    EXPECT_FALSE(byHandle.isActive());
    // Longer than any of the tweens lasts, so one still alive would complete here.
    run(2.0f);
    EXPECT_EQ(completed, 0);
    // No update ran before the kills, so the fade never wrote its start value or any other.
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    EXPECT_EQ(tweens.activeCount(), 0u);
    EXPECT_FALSE(tweens.isTweening(TweenId(42)));
    EXPECT_FALSE(tweens.isTweeningTarget(other));
}

TEST_F(TweenFixture, DestroyedTargetStopsTheTweenSilently) {
    Object& doomed = engine.scene().createObject("doomed");
    int calls = 0;
    Tween move = tweens.moveTo(doomed.transform(), {5, 0, 0}, 0.1f).onUpdate([&] { ++calls; }).onComplete([&] { ++calls; });
    int sets = 0;
    // The setter only captures a local, so the handle is what ties this fade to the object's life.
    Tween fade = tweens.value(glm::vec4(1), glm::vec4(0), 0.1f, [&](const glm::vec4&) { ++sets; }, doomed.handle())
                     .onComplete([&] { ++calls; });
    doomed.destroy();
    engine.step(0.0f);  // destruction happens at the end of this frame, after the tweens
    // The frame just stepped may still have played the tweens once, so the counts are taken after
    // it and not assumed to be zero.
    const int setsBefore = sets, callsBefore = calls;
    // Twice the tweens' length: had either survived, it would have set a value and completed.
    engine.step(0.2f);
    EXPECT_FALSE(move.isActive());
    EXPECT_FALSE(fade.isActive());
    EXPECT_EQ(sets, setsBefore);
    EXPECT_EQ(calls, callsBefore);
}

TEST_F(TweenFixture, CallbacksMayStartAndKillTweensSafely) {
    float a = 0, b = 0, c = 0;
    // Declared ahead of `first` so that its callback can capture the handle, and filled in only
    // once the tween exists.
    Tween second;
    Tween first = tweens.value(0.0f, 1.0f, 0.5f, [&](float v) { a = v; }).onComplete([&] {
        // Started during the tween phase: first moves in the next frame.
        tweens.value(0.0f, 1.0f, 1.0f, [&](float v) { c = v; }).setEase(Ease::Linear);
        second.kill();  // later in this frame's order: must not move any more
    });
    second = tweens.value(0.0f, 1.0f, 1.0f, [&](float v) { b = v; }).setEase(Ease::Linear);
    // Kills itself from its own update, and starts another in the slot it frees.
    Tween self;
    int selfUpdates = 0;
    self = tweens.value(0.0f, 1.0f, 1.0f, [](float) {}).onUpdate([&] {
        // The tween goes away while its own callback is still running, and the new one may take
        // its slot at once. The manager must not then go on with the new tween as though it were
        // the old.
        ++selfUpdates;
        self.kill();
        tweens.value(0.0f, 1.0f, 1.0f, [](float) {});
    });
    // One update plays them in order: `first` ends and kills `second` before its turn, then `self`
    // updates and kills itself. The tweens started on the way wait for the next update.
    run(0.5f);
    EXPECT_FALSE(first.isActive());
    EXPECT_NEAR(b, 0.0f, kTol);  // killed before its turn
    EXPECT_FLOAT_EQ(c, 0.0f);
    EXPECT_EQ(selfUpdates, 1);
    run(0.5f);
    // Half of its one second, counted from this update only.
    EXPECT_NEAR(c, 0.5f, kTol);
    EXPECT_NEAR(b, 0.0f, kTol);
    // The tween started from the callback doesn't inherit it, even from the same slot.
    EXPECT_EQ(selfUpdates, 1);
}

TEST_F(TweenFixture, TweenMadeBeforeTheTweenPhaseAdvancesThatFrame) {
    tweens.moveTo(t, {6, 0, 0}, 1.0f).setEase(Ease::Linear);
    // Half the meaning is in the order: the tween existed before the step, so this frame's 0.25 s
    // already counts, giving 0.25 * 6 = 1.5.
    engine.step(0.25f);
    EXPECT_NEAR(x(), 1.5f, kTol);
}

TEST_F(TweenFixture, GoneHandlesIgnoreSetters) {
    int completed = 0;
    Tween tween = tweens.moveTo(t, {1, 0, 0}, 0.1f);
    run(0.2f);
    // The tween finished in the update above, so the whole chain acts on a handle without a tween
    // and each call must do nothing.
    tween.onComplete([&] { ++completed; }).setDelay(1).setLoops(3).kill();
    Tween fresh = tweens.moveTo(t, {2, 0, 0}, 0.1f);  // may reuse the slot
    // The old handle stays inactive even if the new tween now sits in its slot, so a handle can't
    // go by the slot alone.
    EXPECT_FALSE(tween.isActive());
    EXPECT_TRUE(fresh.isActive());
    run(0.2f);
    EXPECT_EQ(completed, 0);
    // Neither the delay nor the three loops set on the old handle reached this tween.
    EXPECT_FLOAT_EQ(x(), 2.0f);
}

TEST_F(TweenFixture, IdentityIndexStaysExactUnderChurn) {
    // Many identities sharing probe chains, killed in a scattered order.
    constexpr int kIds = 3000;
    // Two passes over 3000 identities, so each labels two tweens. Multiples of 4096 have their
    // lowest 12 bits at zero, so those bits alone can't spread them over a table.
    for (int i = 0; i < kIds * 2; ++i) tweens.value(0.0f, 1.0f, 10.0f, [](float) {}).setId(TweenId(std::uint64_t(i % kIds) * 4096));
    // Takes out 1000 identities of two tweens each. The loop below then asks for killed and living
    // ones alike, so a neighbour lost in the removal shows up.
    for (int i = 0; i < kIds; i += 3) EXPECT_EQ(tweens.kill(TweenId(std::uint64_t(i) * 4096)), 2) << i;
    for (int i = 0; i < kIds; ++i) {
        EXPECT_EQ(tweens.isTweening(TweenId(std::uint64_t(i) * 4096)), i % 3 != 0) << i;
    }
    // 6000 - 1000 * 2 = 4000.
    EXPECT_EQ(tweens.activeCount(), std::size_t(kIds * 2 - (kIds / 3) * 2));
    const int remaining = static_cast<int>(tweens.activeCount());
    EXPECT_EQ(tweens.killAll(), remaining);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

namespace {

// A component owning the float it is tweened by, like a canvas group's alpha.
class Gauge : public Component {
public:
    float level = 0.0f;
    float other = 0.0f;
};

}  // namespace

// Typed float targets: read at the start, written in place each step (in the
// bulk pass and through loops, sequences and callbacks alike), and a tween on
// a component's float ends untouched once that component or its object goes,
// even when others of its tweens run next to it.
TEST_F(TweenFixture, FloatTargetsWriteInPlaceAndEndWithTheirOwner) {
    float raw = 2.0f;
    // Nothing is given here that owns the float, so it has to live as long as the tween does.
    tweens.to(raw, 4.0f, 1.0f).setEase(Ease::Linear).setDelay(0.5f);
    raw = 3.0f;  // the start value is read when the delay is over
    run(0.5f);
    EXPECT_NEAR(raw, 3.0f, kTol);
    run(0.5f, 5);
    // Halfway from 3, the value set during the delay, to 4.
    EXPECT_NEAR(raw, 3.5f, kTol);
    run(0.5f);
    EXPECT_NEAR(raw, 4.0f, kTol);

    Gauge& gauge = object.addComponent<Gauge>();
    Object& other = engine.scene().createObject("other");
    Gauge& spare = other.addComponent<Gauge>();
    int updates = 0;
    // The component comes first, as the owner: the tween ends with it, and the object carrying it
    // counts as the target.
    tweens.to(gauge, gauge.level, 1.0f, 1.0f).setEase(Ease::Linear);
    tweens.to(gauge, gauge.other, 2.0f, 1.0f).setEase(Ease::Linear).setLoops(2, LoopType::Yoyo);
    tweens.to(spare, spare.level, 1.0f, 1.0f).setEase(Ease::Linear).onUpdate([&] { ++updates; });
    run(0.25f);
    EXPECT_NEAR(gauge.level, 0.25f, kTol);
    EXPECT_NEAR(gauge.other, 0.5f, kTol);
    EXPECT_NEAR(spare.level, 0.25f, kTol);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(tweens.isTweeningTarget(object));

    // Without the component its floats are freed memory: nothing may write them.
    gauge.destroy();
    // Destruction is carried out at the end of a frame, so it takes a step of the engine; run()
    // alone would leave the component in place.
    engine.step(0.0f);
    run(0.25f);
    EXPECT_NEAR(spare.level, 0.5f, kTol);
    // The object itself still lives. Its two tweens ended because the component they belonged to
    // is gone.
    EXPECT_FALSE(tweens.isTweeningTarget(object));
    // The tween on `spare` was made after the two that ended and must neither be dropped nor
    // skipped.
    EXPECT_EQ(tweens.activeCount(), 1u);

    // Killed through the object it belongs to.
    EXPECT_EQ(tweens.killTarget(other), 1);
    run(0.25f);
    EXPECT_NEAR(spare.level, 0.5f, kTol);

    // Raw floats linked to an object end with it.
    float linked = 0.0f;
    Object& holder = engine.scene().createObject("holder");
    // A plain float has no component, so the handle names the object whose life bounds the tween.
    tweens.to(linked, 1.0f, 1.0f, holder.handle()).setEase(Ease::Linear);
    run(0.5f);
    EXPECT_NEAR(linked, 0.5f, kTol);
    holder.destroy();
    engine.step(0.0f);
    run(0.25f);
    // The value stays where the last update before the destruction left it.
    EXPECT_NEAR(linked, 0.5f, kTol);

    // Inside a sequence, after a callback tween.
    float first = 0.0f, second = 0.0f;
    // After 0.75 s the first has ended on 1 and the second is halfway through its own half second.
    tweens.sequence().append(tweens.to(first, 1.0f, 0.5f).setEase(Ease::Linear)).append(tweens.to(second, 1.0f, 0.5f).setEase(Ease::Linear));
    run(0.75f, 3);
    EXPECT_NEAR(first, 1.0f, kTol);
    EXPECT_NEAR(second, 0.5f, kTol);
}
