#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "core/GameBase.h"
#include "engine/physics/Collider.h"
#include "physics/Coin.h"
#include "physics/Finish.h"
#include "physics/JumpArea.h"
#include "physics/Jumper.h"
#include "physics/PhysicsMath.h"
#include "engine/tween/TweenManager.h"
#include "physics/PhysicsFixture.h"

namespace {

// Records the normals of the collisions its object receives.
class NormalProbe : public engine::Component {
public:
    std::vector<glm::vec3> normals;

protected:
    void onCollisionEnter(const engine::Collision& c) override {
        if (!c.contacts.empty()) normals.push_back(c.contacts.front().normal);
    }
};

class JumperTests : public PhysicsTest {
protected:
    Jumper& jumper(glm::vec3 at) {
        engine::Object& o = sphereBody("Jumper", at);
        o.getComponent<engine::Rigidbody>()->setFreezeRotation(true);
        return o.addComponent<Jumper>();
    }
};

// The floor's normal reaches the body pointing up, on flat ground and on a slope,
// whichever of the two Bullet takes as its first body.
TEST_F(JumperTests, ContactNormalPointsUpOnFlatFloorAndSlope) {
    for (float tilt : {0.0f, 25.0f}) {
        engine::Object& floor = box("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
        floor.transform().setEulerAngles({tilt, 0.0f, 0.0f});
        engine::Object& ball = sphereBody("Ball", {0.0f, 1.0f, 0.0f});
        auto& probe = ball.addComponent<NormalProbe>();
        run(1.0f);
        ASSERT_FALSE(probe.normals.empty()) << "tilt " << tilt;
        const glm::vec3 expected = floor.transform().up();
        EXPECT_NEAR(expected.y, std::cos(glm::radians(tilt)), 1e-5f);
        EXPECT_NEAR(glm::dot(probe.normals.front(), expected), 1.0f, 1e-3f) << "tilt " << tilt;
        floor.destroy();
        ball.destroy();
        step();
    }
}

TEST_F(JumperTests, BounceDependsOnTheContactNormalAndTheTag) {
    Jumper& j = jumper({0.0f, 5.0f, 0.0f});
    engine::Object& wall = box("Wall", {5.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "Wall");
    engine::Object& plain = box("Plain", {-5.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    struct Case {
        glm::vec3 normal;
        engine::Object* other;
        float bounce;  // expected vertical speed, or NAN for no bounce
    };
    const Case cases[] = {
        {{0.0f, 1.0f, 0.0f}, &wall, 6.0f},                                  // flat ground: the full bounce
        {glm::normalize(glm::vec3(0.6f, 0.8f, 0.0f)), &wall, 0.8f * 6.0f},  // a slope: n.y of it
        {glm::normalize(glm::vec3(0.69f, 0.2f, 0.69f)), &wall, 0.3f * 6.0f},  // steep: at least 0.3
        {glm::normalize(glm::vec3(0.75f, 0.66f, 0.0f)), &wall, NAN},        // mostly sideways in x
        {glm::normalize(glm::vec3(0.0f, 0.6f, -0.8f)), &wall, NAN},         // mostly sideways in z
        {{0.0f, -1.0f, 0.0f}, &wall, NAN},                                  // from below
        {{0.0f, 1.0f, 0.0f}, &plain, NAN},                                  // not tagged "Wall"
    };
    auto& body = *j.getComponent<engine::Rigidbody>();
    for (const Case& c : cases) {
        body.setVelocity({1.0f, -2.0f, 0.5f});
        engine::Collision collision;
        collision.collider = c.other->getComponent<engine::Collider>();
        collision.contacts.push_back({{0.0f, 0.0f, 0.0f}, c.normal, 0.0f, nullptr, collision.collider});
        j.TryJump(collision);
        const glm::vec3 v = body.velocity();
        if (std::isnan(c.bounce)) {
            EXPECT_FLOAT_EQ(v.y, -2.0f) << "normal " << c.normal.x << "," << c.normal.y << "," << c.normal.z;
        } else {
            EXPECT_NEAR(v.y, c.bounce, 1e-4f) << "normal " << c.normal.x << "," << c.normal.y << "," << c.normal.z;
        }
        EXPECT_FLOAT_EQ(v.x, 1.0f);  // horizontal speed untouched
        EXPECT_FLOAT_EQ(v.z, 0.5f);
    }
}

TEST_F(JumperTests, BouncesOnATaggedFloorAndBrakesWithoutStick) {
    box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, "Wall");
    Jumper& j = jumper({0.0f, 1.0f, 0.0f});
    auto& body = *j.getComponent<engine::Rigidbody>();
    run(0.6f);
    EXPECT_GT(j.Bounces(), 0);
    // A push sideways decays by (1 - Stop x dt) per step once the stick is let go.
    const glm::vec3 v0 = body.velocity();
    body.setVelocity({2.0f, v0.y, 0.0f});
    step();
    EXPECT_NEAR(body.velocity().x, 2.0f * (1.0f - 0.3f * kFrame), 1e-4f);
}

TEST_F(JumperTests, StickSteersWithALogCurveAndACentredStickIsNoNaN) {
    box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, "Wall");
    Jumper& j = jumper({0.0f, 0.5f, 0.0f});
    engine::Object& container = object("Container");
    j.Container = &container;
    auto& body = *j.getComponent<engine::Rigidbody>();
    stick(1.0f, 0.0f);
    step();
    // Full tilt: ln 3 x Move, braked once in the same step.
    EXPECT_NEAR(body.velocity().x, std::log(3.0f) * (1.0f - 0.3f * kFrame), 1e-3f);
    stick(0.0f, 0.0f);  // held, but centred
    run(0.5f);
    const glm::quat q = container.transform().rotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    EXPECT_TRUE(physicsmath::Finite(body.velocity()));
}

TEST_F(JumperTests, FallingEndsTheLevelOnceAndAFinishedLevelIsNotEndedAgain) {
    int ends = 0;
    engine::Subscription counting = GameBase::GameEnd.subscribe([&] { ++ends; });
    Jumper& j = jumper({0.0f, 0.0f, 0.0f});
    run(2.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_FALSE(GameBase::LevelSuccess());
    EXPECT_TRUE(j.getComponent<engine::Rigidbody>()->isKinematic());
    run(1.0f);
    EXPECT_EQ(ends, 1);
}

TEST_F(JumperTests, CoinIsTakenOnceAndGone) {
    engine::Object& coinObject = object("Coin", {0.0f, 0.0f, 0.0f});
    coinObject.addComponent<engine::SphereCollider>().setRadius(0.5f);
    engine::Object& body = engine.scene().createObject("Body", &coinObject);
    auto& coin = coinObject.addComponent<Coin>();
    coin.Body = &body;
    engine::Handle<engine::Object> handle(&coinObject);
    engine::Object& player = sphereBody("Player", {0.0f, 1.5f, 0.0f});
    player.setTag("Player");
    run(0.5f);
    ASSERT_TRUE(coin.Taken());
    EXPECT_FALSE(coinObject.getComponent<engine::Collider>()->enabled());
    run(1.0f);
    EXPECT_FALSE(handle.get());
}

TEST_F(JumperTests, ACoinTouchedTwiceInOneStepIsTakenOnce) {
    // Two player bodies inside the coin when the first step runs: both
    // entries come out of that one step.
    engine::Object& coinObject = object("Coin", {0.0f, 0.0f, 0.0f});
    coinObject.addComponent<engine::SphereCollider>().setRadius(0.5f);
    engine::Object& body = engine.scene().createObject("Body", &coinObject);
    auto& coin = coinObject.addComponent<Coin>();
    coin.Body = &body;
    engine::Object* players[2];
    for (int i = 0; i < 2; ++i) {
        players[i] = &sphereBody("Player", {i == 0 ? -0.2f : 0.2f, 0.0f, 0.0f}, 0.2f);
        players[i]->setTag("Player");
    }
    step();
    ASSERT_TRUE(coin.Taken());
    EXPECT_EQ(engine.tweens().activeCount(), 1u) << "one shrink of the coin";
    // The physics world already drops the second report once the coin's
    // collider is off; the coin does not count on that: a report of the same
    // step that still reaches it takes nothing more.
    engine::ComponentEvents::triggerEnter(coin, *players[1]->getComponent<engine::Collider>());
    EXPECT_EQ(engine.tweens().activeCount(), 1u);
    run(1.0f);
    EXPECT_FALSE(engine.scene().find("Coin"));
}

TEST_F(JumperTests, JumpPadPushesOnlyThePlayerForOneStep) {
    engine::Object& pad = box("Pad", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    pad.addComponent<JumpArea>().Power = 500.0f;
    EXPECT_EQ(pad.tag(), "Area");
    EXPECT_TRUE(pad.getComponent<engine::Collider>()->isTrigger());
    engine::Object& player = sphereBody("Player", {0.0f, 1.6f, 0.0f});
    player.setTag("Player");
    engine::Object& other = sphereBody("Other", {5.0f, 1.6f, 0.0f});
    box("Pad2", {5.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}).addComponent<JumpArea>().Power = 500.0f;
    float best = -100.0f, bestOther = -100.0f;
    for (int i = 0; i < 30; ++i) {
        step();
        best = std::max(best, player.getComponent<engine::Rigidbody>()->velocity().y);
        bestOther = std::max(bestOther, other.getComponent<engine::Rigidbody>()->velocity().y);
    }
    // 500 N over one 0.02 s step on 1 kg: 10 units per second upward.
    EXPECT_GT(best, 5.0f);
    EXPECT_LE(bestOther, 0.0f);
    EXPECT_TRUE(logged("Jump"));
}

TEST_F(JumperTests, CameraPointFollowsTheGroundNearbyAndOnlyPullsItsHeightFromFarAway) {
    box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    struct Case {
        glm::vec3 point;
        bool heightFollows;
    };
    // Near (under 4 units): eases towards the floor under the player. Exactly
    // 4: no ground ray and its height stays. Beyond 4: towards the player.
    const Case cases[] = {{{0.0f, 2.0f, 0.0f}, true}, {{0.0f, 7.0f, 0.0f}, false}, {{0.0f, 12.0f, 0.0f}, true}};
    for (const Case& c : cases) {
        engine::Object& target = object("Target", c.point);
        engine::Object& player = object("Player", {0.0f, 3.0f, 0.0f});
        player.addComponent<engine::Rigidbody>().setIsKinematic(true);
        auto& j = player.addComponent<Jumper>();
        j.Target = &target;
        step();
        const float y = target.transform().position().y;
        if (c.heightFollows) {
            EXPECT_LT(y, c.point.y) << c.point.y;  // down to the floor, or to the player
        } else {
            EXPECT_FLOAT_EQ(y, c.point.y) << c.point.y;
        }
        target.destroy();
        player.destroy();
        step();
    }
}

TEST_F(JumperTests, ConfettiOnlyForASuccessfulEnd) {
    engine.resources().addTemplate("FX/ExitConfetti", [](engine::Scene& s) -> engine::Object& { return s.createObject("ExitConfetti"); });
    object("Finish").addComponent<Finish>();
    EXPECT_EQ(engine.scene().find("Finish")->tag(), "Finish");
    GameBase::EndGame(false, 0);
    EXPECT_EQ(engine.scene().find("ExitConfetti"), nullptr);
    GameBase::ResetGame();
    GameBase::EndGame(true, 3);
    EXPECT_NE(engine.scene().find("ExitConfetti"), nullptr);
}

}  // namespace
