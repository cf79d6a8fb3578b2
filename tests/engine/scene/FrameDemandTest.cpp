#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "support/EngineFixture.h"

using testsupport::EngineTest;
using testsupport::Recorder;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// What a front-end reads after each step to decide whether to draw and how
// long it may sleep: nothing may come due that the answer does not name.
class FrameDemand : public EngineTest {
protected:
    engine::Engine::FrameDemand demand() const { return engine.frameDemand(); }
    Recorder& owner() { return record(object("o"), "a"); }
};

TEST_F(FrameDemand, AStillSceneAsksForNothing) {
    object("still");
    step();
    EXPECT_FALSE(demand().now);
    EXPECT_EQ(demand().nextChange, kNever);
}

TEST_F(FrameDemand, ADelayedCallIsTheNextChangeUntilItFiresOrIsCancelled) {
    Recorder& a = owner();
    step();
    const double at = engine.time().time + 0.5;
    a.invoke("later", 0.5f, [] {});
    a.invoke("sooner", 2.0f, [] {});
    EXPECT_FALSE(demand().now);
    EXPECT_NEAR(demand().nextChange, at, 1e-6);
    a.cancelInvoke("later");
    EXPECT_NEAR(demand().nextChange, at + 1.5, 1e-6);
    steps(130);  // past 2 s: fired and gone
    EXPECT_EQ(demand().nextChange, kNever);
}

TEST_F(FrameDemand, ADelayedDestructionIsAChangeToo) {
    engine::Object& doomed = object("doomed");
    step();
    engine.scheduleDestroy(doomed, 1.0f);
    EXPECT_NEAR(demand().nextChange, engine.time().time + 1.0, 1e-6);
}

// The case a sleeping window must not miss: nothing moves until a call
// starts a tween, so the call's time must be named, then the tween keeps
// every frame coming until it ends.
TEST_F(FrameDemand, ATweenStartedByADelayedCallAsksForFramesUntilItEnds) {
    Recorder& a = owner();
    engine::Transform& t = a.object().transform();
    a.invoke("go", 0.25f, [&] { engine.tweens().moveTo(t, {1.0f, 0.0f, 0.0f}, 0.5f); });
    step();
    EXPECT_FALSE(demand().now);
    EXPECT_NEAR(demand().nextChange, 0.25, 1e-6);
    int framesAsked = 0;
    for (int i = 0; i < 120; ++i) {
        step();
        if (demand().now) ++framesAsked;
    }
    EXPECT_EQ(t.position().x, 1.0f);
    // Half a second of 1/60 s frames, give or take the frames it starts and ends in.
    EXPECT_GE(framesAsked, 29);
    EXPECT_LE(framesAsked, 31);
    EXPECT_FALSE(demand().now);
}

TEST_F(FrameDemand, AComponentsRequestHoldsForTheFrameItWasMadeIn) {
    Recorder& a = owner();
    int asking = 2;
    a.on["update"] = [&](Recorder&) {
        if (asking-- > 0) engine.requestFrame();
    };
    step();
    EXPECT_TRUE(demand().now);
    step();
    EXPECT_TRUE(demand().now);
    step();
    EXPECT_FALSE(demand().now);
}

TEST_F(FrameDemand, AnAskedTimeIsTheNextChangeForThatFrame) {
    Recorder& a = owner();
    bool ask = true;
    a.on["update"] = [&](Recorder&) {
        if (ask) engine.requestFrameAt(engine.time().time + 1.0);
    };
    step();
    EXPECT_NEAR(demand().nextChange, engine.time().time + 1.0, 1e-6);
    EXPECT_FALSE(demand().now);
    ask = false;
    step();
    EXPECT_EQ(demand().nextChange, kNever);
}

TEST_F(FrameDemand, AParticleEffectAsksForFramesWhileItPlays) {
    engine::Object& o = object("sparks");
    auto& sparks = o.addComponent<engine::ParticleSystem>();
    sparks.settings().lifetime = 0.5f;
    sparks.settings().duration = 0.1f;
    step();
    EXPECT_TRUE(demand().now);
    steps(60);
    EXPECT_FALSE(sparks.isPlaying());
    EXPECT_FALSE(demand().now);
}

TEST_F(FrameDemand, AFallingBodyAsksForFramesUntilItSleeps) {
    engine::Object& floor = object("floor");
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<engine::BoxCollider>().setSize({10.0f, 1.0f, 10.0f});
    engine::Object& ball = object("ball");
    ball.transform().setPosition({0.0f, 2.0f, 0.0f});
    ball.addComponent<engine::SphereCollider>();
    ball.addComponent<engine::Rigidbody>();
    step();
    EXPECT_TRUE(demand().now);
    int frames = 0;
    while (demand().now && frames < 60 * 20) {
        step();
        ++frames;
    }
    EXPECT_FALSE(demand().now) << "the ball never went to sleep";
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

}  // namespace
