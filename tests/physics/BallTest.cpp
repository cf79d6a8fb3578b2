#include <cmath>

#include <glm/geometric.hpp>

#include "core/GameBase.h"
#include "engine/camera/CameraTargetGroup.h"
#include "physics/Ball.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsScenes.h"

namespace {

// The "ball" scene itself: its stairs, its low wall and its camera group.
class BallTests : public PhysicsTest {
protected:
    BallTests() {
        engine.registerScene(kBallScene, BuildBallScene);
        engine.loadScene(kBallScene);
        step();
        ball = engine.scene().findComponent<Ball>();
    }
    glm::vec3 at() const { return ball->transform().position(); }
    float modelHeight() const { return ball->Model->transform().localPosition().y; }
    // Pushes the stick one way until a hop starts (or `seconds` pass); true if one did.
    bool pushUntilHop(float x, float y, float seconds) {
        stick(x, y);
        for (int i = 0; i < int(seconds / kFrame); ++i) {
            step();
            if (ball->Busy()) return true;
        }
        return false;
    }

    Ball* ball = nullptr;
};

TEST_F(BallTests, StraightPushesNeverMoveIt) {
    const glm::vec3 start = at();
    const glm::vec2 pushes[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {0.2f, 1}, {1, -0.2f}, {-0.2f, -0.2f}};
    for (const glm::vec2& p : pushes) {
        EXPECT_FALSE(pushUntilHop(p.x, p.y, 2.0f)) << p.x << ", " << p.y;
        EXPECT_LT(glm::distance(at(), start), 1e-3f) << p.x << ", " << p.y;
    }
    EXPECT_EQ(ball->Hops(), 0);
}

TEST_F(BallTests, DiagonalsClimbTheStairsAndAHeldDiagonalHopsAgainAfterTheMove) {
    const float y0 = at().y;
    ASSERT_TRUE(pushUntilHop(-1, 1, 1.0f));  // up-left: forward and one step up
    const double started = engine.time().time;
    release();
    run(1.2f);
    EXPECT_NEAR(at().y, y0 + 1.0f, 1e-3f);
    EXPECT_NEAR(at().z, 1.0f, 1e-3f);
    // Up-right held: the second hop starts in the first physics step after the first move ends.
    ASSERT_TRUE(pushUntilHop(1, 1, 1.0f));
    const double second = engine.time().time;
    for (int i = 0; i < 100 && ball->Busy(); ++i) step();
    const double freed = engine.time().time;
    ASSERT_TRUE(pushUntilHop(1, 1, 0.1f)) << "no third hop";  // held on: the next hop begins at once
    EXPECT_NEAR(freed - second, 0.8, 0.03);
    EXPECT_NEAR(engine.time().time - freed, 0.0, 0.03);
    (void)started;
}

TEST_F(BallTests, LowWallBlocksWhileTheModelIsLowAndLetsItPassWhenHigh) {
    // Down-right is back (-z), through the low wall behind the start. The hop
    // may only start in a step where the ray from the model clears the wall top.
    for (int i = 0; i < 200 && modelHeight() > 0.3f; ++i) step();  // wait for a low moment
    ASSERT_LT(modelHeight(), 0.3f);
    stick(1, -1);
    step();
    EXPECT_FALSE(ball->Busy()) << "model at " << modelHeight();
    bool hopped = false;
    float heightAtHop = 0.0f;
    for (int i = 0; i < 100 && !hopped; ++i) {
        const float before = ball->Model->transform().position().y;
        step();
        if (ball->Busy()) {
            hopped = true;
            heightAtHop = before;
        }
    }
    ASSERT_TRUE(hopped);
    EXPECT_GT(heightAtHop, 1.2f);  // the wall's top
    release();
    run(2.0f);
    // A back hop stays level: it lands on the back step at the same height.
    EXPECT_NEAR(at().z, -1.0f, 1e-3f);
    EXPECT_NEAR(at().y, 0.4f, 0.02f);
}

TEST_F(BallTests, CameraRadiusIsThePreviewUntilTheLevelStarts) {
    auto* group = engine.scene().findComponent<engine::CameraTargetGroup>();
    const int member = group->findMember(ball->object());
    ASSERT_GE(member, 0);
    EXPECT_FLOAT_EQ(group->members()[std::size_t(member)].radius, ball->PreviewRadius);
    stick(0, 1);  // any push starts the level
    run(0.1f);
    EXPECT_TRUE(GameBase::LevelStarted());
    EXPECT_FLOAT_EQ(group->members()[std::size_t(member)].radius, 3.5f);
}

TEST_F(BallTests, FallingOffFails) {
    stick(-1, -1);  // down-left: off the left edge of the start
    run(0.1f);
    release();
    run(3.0f);
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_FALSE(GameBase::LevelSuccess());
}

// Outside the scene: a ball that is not in the camera group changes no radius.
TEST(BallAlone, ABallOutsideTheCameraGroupChangesNoRadius) {
    engine::Engine engine;
    GameBase::ResetForTests();
    engine::Object& other = engine.scene().createObject("Other");
    auto& group = engine.scene().createObject("Group").addComponent<engine::CameraTargetGroup>();
    group.addMember(other, 1.0f, 2.0f);
    engine.scene().createObject("Ball").addComponent<Ball>();
    EXPECT_FLOAT_EQ(group.members()[0].radius, 2.0f);
    GameBase::StartGame();
    EXPECT_FLOAT_EQ(group.members()[0].radius, 2.0f);
    GameBase::ResetForTests();
}

}  // namespace
