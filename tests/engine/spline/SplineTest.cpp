/*
 * Checks splines built from control points: evaluation by percent, projection of a point to the
 * nearest place on the curve, the up vector, and a projector component that follows an object.
 * Percent means the share of the length, not of the point count. Splines live on scene objects, so
 * their results move with the transform. The cases include vertical curves and splines with no
 * points or a single one.
 */
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineProjector.h"

namespace {

class SplineTest : public ::testing::Test {
protected:
    // Owns the scene and the objects made in it, so references returned by make() last as long as
    // the test.
    engine::Engine engine;
    engine::Spline& make(std::vector<glm::vec3> points) {
        auto& s = engine.scene().createObject("Spline").addComponent<engine::Spline>();
        s.setPoints(std::move(points));
        return s;
    }
};

TEST_F(SplineTest, PassesThroughItsControlPointsAndMeasuresPercentByLength) {
    engine::Spline& s = make({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}});
    EXPECT_NEAR(s.length(), 10.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(s.evaluate(0.0f).position, glm::vec3(0, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(s.evaluate(1.0f).position, glm::vec3(0, 0, 10)), 0.0f, 1e-5f);
    // The middle control point lies 4 units along a length of 10, so it sits at 0.4; counting by
    // points would put it at 0.5.
    EXPECT_NEAR(s.evaluate(0.4f).position.z, 4.0f, 0.05f);
    EXPECT_NEAR(s.project({3.0f, 1.0f, 4.0f}).percent, 0.4f, 0.01f);
    const engine::SplineSample mid = s.evaluate(0.5f);
    EXPECT_NEAR(glm::dot(mid.forward, glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(mid.up, glm::vec3(0, 1, 0)), 1.0f, 1e-4f);
    // Out-of-range and broken percents clamp.
    EXPECT_EQ(s.evaluate(-3.0f).position, s.evaluate(0.0f).position);
    // NaN fails comparisons with both limits, so an ordinary clamp could let it through; it must
    // give the start of the curve.
    EXPECT_EQ(s.evaluate(NAN).position, s.evaluate(0.0f).position);
}

TEST_F(SplineTest, ProjectionFindsTheNearestPointOfACurve) {
    engine::Spline& s = make({{0, 0, 0}, {5, 0, 5}, {10, 0, 0}, {15, 0, 5}});
    // The curve lies flat at y = 0, so lifting a point by 2 leaves the nearest place on it
    // unchanged, and both position and percent should return.
    for (float p : {0.1f, 0.35f, 0.6f, 0.9f}) {
        const engine::SplineSample on = s.evaluate(p);
        // A point straight above the curve projects back onto it.
        const engine::SplineSample back = s.project(on.position + glm::vec3(0, 2, 0));
        EXPECT_NEAR(glm::distance(back.position, on.position), 0.0f, 0.02f) << p;
        EXPECT_NEAR(back.percent, p, 0.01f) << p;
    }
}

TEST_F(SplineTest, UpTiltsWithTheSlope) {
    engine::Spline& s = make({{0, 4, 0}, {0, 0, 4}});  // down at 45 degrees
    const engine::SplineSample mid = s.evaluate(0.5f);
    // Forward is (0, -1, 1) / sqrt(2). World up without its part along forward, scaled to unit
    // length, is (0, 1, 1) / sqrt(2), so y and z are both about 0.707.
    EXPECT_NEAR(mid.up.y, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(mid.up.z, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(glm::dot(mid.up, mid.forward), 0.0f, 1e-5f);
    // Straight down: up is still a unit vector across the curve.
    engine::Spline& fall = make({{0, 4, 0}, {0, 0, 0}});
    // Here forward is parallel to world up, and removing that part would leave a zero vector, so
    // up has to come from some other direction.
    const engine::SplineSample f = fall.evaluate(0.5f);
    EXPECT_NEAR(glm::length(f.up), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(f.up, f.forward), 0.0f, 1e-5f);
}

TEST_F(SplineTest, MovesWithItsObjectAndTheProjectorFollowsBoth) {
    engine::Spline& s = make({{0, 0, 0}, {0, 0, 10}});
    engine::Object& boat = engine.scene().createObject("Boat");
    boat.transform().setPosition({1.0f, 0.0f, 2.0f});
    auto& projector = boat.addComponent<engine::SplineProjector>();
    EXPECT_EQ(projector.result().percent, 0.0f);  // no spline yet
    projector.spline = &s;
    EXPECT_NEAR(projector.result().percent, 0.2f, 1e-3f);
    boat.transform().setPosition({1.0f, 0.0f, 5.0f});
    EXPECT_NEAR(projector.result().percent, 0.5f, 1e-3f);
    // The curve now begins at z = 5, level with the boat, so the percent falls back to 0 while the
    // position is reported in world space.
    s.transform().setPosition({0.0f, 0.0f, 5.0f});
    EXPECT_NEAR(projector.result().percent, 0.0f, 1e-3f);
    EXPECT_NEAR(projector.result().position.z, 5.0f, 1e-3f);
}

TEST_F(SplineTest, EmptyAndSinglePointSplinesAnswerWithoutFault) {
    engine::Spline& empty = make({});
    EXPECT_EQ(empty.length(), 0.0f);
    EXPECT_EQ(empty.project({1, 2, 3}).percent, 0.0f);
    engine::Spline& one = make({{1, 1, 1}});
    // With a single point any projection lands on it, and since there is no length to divide by,
    // percent stays 0.
    EXPECT_EQ(one.project({5, 5, 5}).position, glm::vec3(1, 1, 1));
    EXPECT_EQ(one.evaluate(0.5f).percent, 0.0f);
}

}  // namespace
