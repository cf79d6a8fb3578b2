/*
 * Steps the engine frame by frame and checks in what order systems, component hooks, delayed
 * calls, tweens, destructions and scene loads run, and what the clock reads. Component recorders
 * and a system recorder write to one shared log, so one comparison shows how their calls
 * interleave. take() returns the log and empties it, which lets a test run a first frame for the
 * starts and compare the next one. The clock tests read engine.time() or count fixed steps of 0.02
 * s.
 */
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "support/EngineFixture.h"

using testsupport::EngineTest;
using testsupport::Events;
using testsupport::Recorder;

namespace {

class SystemRecorder final : public engine::EngineSystem {
public:
    explicit SystemRecorder(Events& events) : events_(events) {}
    void frameStart() override { events_.push_back("sys:frameStart"); }
    void physicsStep(float) override { events_.push_back("sys:physics"); }
    void frameEnd() override { events_.push_back("sys:frameEnd"); }

private:
    Events& events_;
};

using Frame = EngineTest;

TEST_F(Frame, StepRunsPhysicsUpdatesCallsLateUpdatesDestructionsThenSceneLoad) {
    SystemRecorder system(events);
    engine.addSystem(&system);
    engine.registerScene("one", [&](engine::Scene& s) {
        auto& a = s.createObject("a").addComponent<Recorder>(events, "a");
        s.createObject("b").addComponent<Recorder>(events, "b");
        a.on["update"] = [&](Recorder& self) {
            // The first step is frame 0 and runs the starts; frameCount goes up once a frame is
            // done, so it reads 1 during the second step.
            if (engine.time().frameCount != 1) return;
            self.invoke("call", 0.0f, [&] { events.push_back("a:call"); });
            // b is destroyed and the scene replaced from inside an update, yet both late updates
            // still run: the two requests wait until the frame's hooks are through.
            engine.scene().find("b")->destroy();
            engine.loadScene("two");
        };
    });
    engine.registerScene("two", [&](engine::Scene& s) { s.createObject("n").addComponent<Recorder>(events, "n"); });
    engine.loadScene("one");
    step();
    take();

    step();  // a physics step is due in this frame
    EXPECT_EQ(take(), (Events{"sys:frameStart", "a:fixed", "b:fixed", "sys:physics", "a:update", "b:update", "a:call",
                              "a:late", "b:late", "b:disable", "b:destroy", "a:disable", "a:destroy", "n:create",
                              "n:enable", "sys:frameEnd"}));
    EXPECT_EQ(engine.activeSceneName(), "two");
    // The engine holds the address of a local, and the fixture outlives the test body, so the
    // system must be taken out first.
    engine.removeSystem(&system);
}

// A tween started in an update moves its target in the tween phase of the
// same frame: later updates still see the old value, every late update the new.
TEST_F(Frame, TweenStartedInAnUpdateAppliesAfterAllUpdatesAndBeforeTheLateUpdates) {
    engine::Object& mover = object("mover");
    auto& a = record(object("a"), "a");
    auto& b = record(object("b"), "b");
    step();
    std::vector<float> seen;
    bool started = false;
    a.on["update"] = [&](Recorder&) {
        if (started) return;
        started = true;
        // A duration of zero puts the whole move into this frame's tween phase, so b reads 0 in
        // its update and 6 in its late update.
        engine.tweens().moveTo(mover.transform(), {6.0f, 0.0f, 0.0f}, 0.0f);
    };
    b.on["update"] = [&](Recorder&) { seen.push_back(mover.transform().position().x); };
    b.on["late"] = [&](Recorder&) { seen.push_back(mover.transform().position().x); };
    step();
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 6.0f}));
}

TEST_F(Frame, SystemRemovedDuringAPassIsNotCalledAgain) {
    struct Remover final : engine::EngineSystem {
        std::function<void()> action;
        void frameStart() override { action(); }
    } remover;
    auto doomed = std::make_unique<SystemRecorder>(events);
    engine.addSystem(&remover);
    engine.addSystem(doomed.get());
    // The remover was added first, so its frameStart frees the next system in the list while the
    // engine is still going through that list.
    remover.action = [&] {
        engine.removeSystem(doomed.get());
        doomed.reset();
    };
    step();
    EXPECT_TRUE(events.empty());
    // Running the old action again would hand removeSystem a null pointer.
    remover.action = [] {};
    step();
    engine.removeSystem(&remover);
}

struct FixedCase {
    float frame;
    std::vector<int> stepsPerFrame;
};
void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.frame << " s frames"; }

class FixedSteps : public EngineTest, public ::testing::WithParamInterface<FixedCase> {};

// With 0.05 s frames the first runs two steps and carries 0.01 s over, so the second has 0.06 s
// and runs three. deltaTime reads the step length inside a fixed hook and the frame length again
// afterwards.
TEST_P(FixedSteps, AccumulateFrameTimeIntoWholeSteps) {
    int fixed = 0;
    auto& a = record(object("o"), "a");
    a.on["fixed"] = [&](Recorder&) {
        ++fixed;
        EXPECT_TRUE(engine.time().inFixedStep);
        EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.02f);
    };
    std::vector<int> seen;
    for (std::size_t i = 0; i < GetParam().stepsPerFrame.size(); ++i) {
        fixed = 0;
        step(GetParam().frame);
        seen.push_back(fixed);
        EXPECT_FALSE(engine.time().inFixedStep);
        EXPECT_FLOAT_EQ(engine.time().deltaTime, GetParam().frame);
    }
    EXPECT_EQ(seen, GetParam().stepsPerFrame);
}

// 1/60 s frames against 0.02 s steps: five steps every six frames.
INSTANTIATE_TEST_SUITE_P(Frames, FixedSteps,
                         ::testing::Values(FixedCase{1.0f / 60.0f, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
                                           FixedCase{0.05f, {2, 3, 2, 3}}, FixedCase{0.01f, {0, 1, 0, 1, 0, 1}},
                                           FixedCase{0.0f, {0, 0, 0}}));

TEST_F(Frame, ClockTracksFrameFixedAndGameTime) {
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.02f);
    steps(6);
    EXPECT_NEAR(engine.time().time, 0.1, 1e-6);
    EXPECT_NEAR(engine.time().fixedTime, 0.1, 1e-6);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 1.0f / 60.0f);
    EXPECT_EQ(engine.time().frameCount, 6u);

    // The first six frames used up 0.1 s in five steps with nothing left over, so 0.1 s at the new
    // length gives two steps and fixedTime reaches 0.2.
    engine.time().fixedDeltaTime = 0.05f;
    step(0.1f);
    EXPECT_NEAR(engine.time().fixedTime, 0.2, 1e-6);
}

TEST_F(Frame, HugeFrameIsCappedAtTheMaximumDeltaTime) {
    int fixed = 0;
    record(object("o"), "a").on["fixed"] = [&](Recorder&) { ++fixed; };
    step(5.0f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 5.0f);
    EXPECT_NEAR(engine.time().time, 1.0 / 3.0, 1e-6);
    EXPECT_EQ(fixed, 16);  // 1/3 s of 0.02 s steps
}

TEST_F(Frame, PausedClockHandsOutZeroButStillUpdates) {
    auto& a = record(object("o"), "a");
    float seenDelta = -1.0f;
    a.on["update"] = [&](Recorder&) { seenDelta = engine.time().deltaTime; };
    step();
    engine.time().paused = true;
    take();
    steps(10, 0.1f);
    EXPECT_FLOAT_EQ(seenDelta, 0.0f);
    EXPECT_NEAR(engine.time().time, 1.0 / 60.0, 1e-7);
    EXPECT_TRUE(only("fixed").empty());
    EXPECT_EQ(only("update").size(), 10u);
}

// A rejected time still makes a frame: frameCount reaches 3 while the time stays exactly zero.
TEST_F(Frame, BadFrameTimesCountAsZero) {
    step(-1.0f);
    step(std::numeric_limits<float>::quiet_NaN());
    step(std::numeric_limits<float>::infinity());
    EXPECT_EQ(engine.time().time, 0.0);
    EXPECT_EQ(engine.time().frameCount, 3u);
}

TEST_F(Frame, RunStepsWholeFrames) {
    engine.run(1.0);
    EXPECT_EQ(engine.time().frameCount, 60u);
    EXPECT_NEAR(engine.time().fixedTime, 1.0, 1e-6);
}

}  // namespace
