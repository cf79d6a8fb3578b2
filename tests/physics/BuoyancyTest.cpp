#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/spline/Spline.h"
#include "engine/spline/SplineProjector.h"
#include "physics/Buoyancy.h"
#include "physics/Buoyancy2.h"
#include "physics/PhysicsFixture.h"
#include "physics/WaterBody.h"

namespace {

class BuoyancyTests : public PhysicsTest {
protected:
    // A lake whose surface is at y = 0.
    WaterBody& lake() {
        engine::Object& water = box("Lake", {0.0f, -2.0f, 0.0f}, {20.0f, 4.0f, 20.0f});
        auto& w = water.addComponent<WaterBody>();
        w.surfaceLevel = 2.0f;
        return w;
    }
    Buoyancy& floater(glm::vec3 at, float buoyantForce = 20.0f) {
        engine::Object& o = object("Crate", at);
        o.addComponent<engine::BoxCollider>().setSize(glm::vec3(0.8f));
        auto& body = o.addComponent<engine::Rigidbody>();
        body.setDrag(0.8f);
        auto& b = o.addComponent<Buoyancy>();
        b.buoyantForce = buoyantForce;
        return b;
    }
};

TEST_F(BuoyancyTests, ABodyDroppedInTheLakeSettlesAtAStableDepthWithinTenSeconds) {
    lake();
    Buoyancy& b = floater({0.0f, 1.5f, 0.0f});
    run(10.0f);
    EXPECT_TRUE(b.InWater());
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 100; ++i) {
        step();
        const float y = b.transform().position().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_LT(high - low, 0.01f);
    // Lift balances gravity where 20 x depth = 9.81.
    EXPECT_NEAR(b.transform().position().y, -9.81f / 20.0f, 0.02f);
}

TEST_F(BuoyancyTests, ABodyInTheRiverTravelsDownstreamAlongTheSpline) {
    engine::Object& riverObject = object("River");
    auto& river = riverObject.addComponent<engine::Spline>();
    river.setPoints({{0.0f, 2.0f, 0.0f}, {0.0f, 1.5f, 8.0f}, {6.0f, 1.0f, 14.0f}, {14.0f, 0.5f, 16.0f}});
    Buoyancy& b = floater(river.evaluate(0.05f).position - glm::vec3(0.0f, 0.2f, 0.0f));
    b.getComponent<engine::Rigidbody>()->setMass(5.0f);
    auto& projector = b.object().addComponent<engine::SplineProjector>();
    projector.spline = &river;
    step();
    float last = projector.result().percent;
    for (int second = 0; second < 10; ++second) {
        run(1.0f);
        const float now = projector.result().percent;
        EXPECT_GT(now, last) << "second " << second;
        last = now;
        // It follows the river (bends carry it out a little: the river has no banks).
        EXPECT_LT(glm::distance(b.transform().position(), projector.result().position), 1.5f) << "second " << second;
    }
    EXPECT_GT(last, 0.5f);
}

TEST_F(BuoyancyTests, DepthPowerSettersKeepTheirRange) {
    Buoyancy& b = floater({0.0f, 5.0f, 0.0f});
    b.SetDepthPower(0.5f);
    for (float bad : {-0.1f, 1.5f, NAN}) {
        b.SetDepthPower(bad);
        EXPECT_FLOAT_EQ(b.GetDepthPower(), 0.5f) << bad;
    }
    auto& b2 = object("Float").addComponent<Buoyancy2>();
    b2.SetDepthPower(0.25f);
    b2.SetDepthPower(1.5f);
    EXPECT_FLOAT_EQ(b2.GetDepthPower(), 0.25f);
}

TEST_F(BuoyancyTests, WithoutDepthPowerThereIsNoLift) {
    lake();
    Buoyancy& sinker = floater({0.0f, -0.5f, 0.0f});
    sinker.SetDepthPower(0.0f);
    run(0.5f);
    EXPECT_LT(sinker.transform().position().y, -0.9f);  // it sinks as if there were no water
    EXPECT_TRUE(sinker.InWater());
}

TEST_F(BuoyancyTests, SurfaceLockHoldsTheBodyOnTheWaterLevel) {
    lake();
    Buoyancy& b = floater({3.0f, -1.0f, 3.0f});
    b.limit = true;
    run(0.5f);
    // Put back on the level every step; it drops only within the step after.
    EXPECT_FLOAT_EQ(b.Pos().y, 0.0f);
    EXPECT_GT(b.transform().position().y, -0.2f);
    run(2.0f);
    EXPECT_GT(b.transform().position().y, -0.2f);
}

TEST_F(BuoyancyTests, ShipFloatLiftsOnlyInsideTheWaterBoxAndNotInItsFirstStep) {
    lake();
    auto make = [&](const char* name, glm::vec3 at) -> Buoyancy2& {
        engine::Object& o = object(name, at);
        o.addComponent<engine::BoxCollider>().setSize(glm::vec3(0.8f));
        o.addComponent<engine::Rigidbody>();
        return o.addComponent<Buoyancy2>();
    };
    Buoyancy2& inside = make("Inside", {0.0f, -0.5f, 0.0f});
    // Outside the box in x, but its collider reaches into the water volume.
    Buoyancy2& outside = make("Outside", {10.2f, -0.5f, 0.0f});
    step();  // the first callback only remembers the volume
    EXPECT_TRUE(inside.InWater());
    EXPECT_FLOAT_EQ(inside.UnderWaterBuoyantForce(), 0.0f);
    step();
    EXPECT_GT(inside.UnderWaterBuoyantForce(), 0.0f);
    EXPECT_FALSE(outside.InWater());
    EXPECT_FLOAT_EQ(outside.UnderWaterBuoyantForce(), 0.0f);
}

TEST_F(BuoyancyTests, TheLiftOfADeeplySunkBodyIsCappedAtFullDepth) {
    // Three units down with a depth power of 1: the lift is what one unit
    // of depth gives, not three times that.
    lake();
    Buoyancy& crate = floater({0.0f, -3.0f, 0.0f});
    engine::Rigidbody& crateBody = *crate.getComponent<engine::Rigidbody>();
    engine::Object& shipObject = object("Float", {3.0f, -3.0f, 0.0f});
    shipObject.addComponent<engine::BoxCollider>().setSize(glm::vec3(0.8f));
    engine::Rigidbody& shipBody = shipObject.addComponent<engine::Rigidbody>();
    Buoyancy2& ship = shipObject.addComponent<Buoyancy2>();
    ship.buoyantForce = 20.0f;
    step();
    step();
    ASSERT_TRUE(crate.InWater());
    ASSERT_TRUE(ship.InWater());
    for (engine::Rigidbody* body : {&crateBody, &shipBody}) {
        body->setPosition({body->position().x, -3.0f, 0.0f});
        body->setVelocity(glm::vec3(0.0f));
    }
    step();
    // One 0.02 s step of 20 x 1 up against gravity: about 0.2 units a second
    // (the crate's drag takes a little off).
    EXPECT_NEAR(crateBody.velocity().y, (20.0f - 9.81f) * kFrame, 0.03f);
    EXPECT_FLOAT_EQ(ship.UnderWaterBuoyantForce(), 1.0f);
    EXPECT_NEAR(shipBody.velocity().y, (20.0f - 9.81f) * kFrame, 0.03f);
}

TEST_F(BuoyancyTests, ATaggedVolumeWithoutWaterGivesNoLevel) {
    engine::Object& fake = box("Fake", {0.0f, -2.0f, 0.0f}, {20.0f, 4.0f, 20.0f});
    fake.getComponent<engine::Collider>()->setIsTrigger(true);
    fake.setTag("Water");
    Buoyancy& b = floater({0.0f, -0.5f, 0.0f});
    step();
    EXPECT_EQ(b.WaterCount(), 1);
    EXPECT_FALSE(b.InWater());
}

}  // namespace
