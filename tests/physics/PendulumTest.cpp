#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/LineRenderer.h"
#include "physics/Pendulum.h"
#include "physics/PhysicsFixture.h"

namespace {

constexpr float kPi = 3.14159265358979f;

class PendulumTests : public PhysicsTest {
protected:
    // A pendulum hanging from (0, 5, 0), its bob placed at `angle` degrees from straight down.
    Pendulum& make(float length, float angleDegrees, float mass = 1.0f) {
        engine::Object& pivot = object("Pivot", {0.0f, 5.0f, 0.0f});
        const float a = glm::radians(angleDegrees);
        engine::Object& bob = object("Bob", {length * std::sin(a), 5.0f - length * std::cos(a), 0.0f});
        engine::Object& root = object("Pendulum");
        auto& line = root.addComponent<engine::LineRenderer>();
        auto& p = root.addComponent<Pendulum>();
        p.Pivot = &pivot;
        p.Bob = &bob;
        p.Line = &line;
        p.mass = mass;
        step();  // starts it
        return p;
    }
    static glm::vec3 pivotOf(const Pendulum& p) { return p.Pivot->transform().position(); }
    float energy(const Pendulum& p) {
        const float g = glm::length(engine.physics().gravity());
        const glm::vec3 s = p.currentStatePosition;
        return 0.5f * glm::dot(p.currentVelocity, p.currentVelocity) + g * (s.y - pivotOf(p).y);
    }
};

TEST_F(PendulumTests, SmallSwingPeriodMatchesTheFormulaWithinOnePercent) {
    Pendulum& p = make(2.0f, 4.0f);
    const float expected = 2.0f * kPi * std::sqrt(2.0f / 9.81f);
    // Times at which the bob crosses the vertical going right, interpolated inside the sub-step.
    std::vector<double> crossings;
    double t = 0.0;
    glm::vec3 s = p.currentStatePosition;
    while (crossings.size() < 11 && t < 60.0) {
        const glm::vec3 next = p.PendulumUpdate(s, p.dt);
        p.previousStatePosition = s;
        p.currentStatePosition = next;
        if (s.x < 0.0f && next.x >= 0.0f) crossings.push_back(t + p.dt * (-s.x / (next.x - s.x)));
        s = next;
        t += p.dt;
    }
    ASSERT_EQ(crossings.size(), 11u);
    const double period = (crossings.back() - crossings.front()) / 10.0;
    EXPECT_NEAR(period, expected, expected * 0.01) << "measured " << period << " s";
}

TEST_F(PendulumTests, BobNeverEndsASubStepBeyondTheRopeEvenWithAMovingPivot) {
    Pendulum& p = make(1.5f, 60.0f);
    engine::Object& pivot = *p.Pivot;
    for (int i = 0; i < 600; ++i) {
        // The pivot is dragged around in a circle fast enough to whip the bob.
        const float a = float(i) * 0.05f;
        pivot.transform().setPosition({2.0f * std::cos(a), 5.0f + std::sin(a), 0.0f});
        step();
        const float d = glm::distance(p.currentStatePosition, pivot.transform().position());
        ASSERT_LE(d, p.ropeLength * (1.0f + 1e-5f)) << "step " << i;
        ASSERT_TRUE(std::isfinite(d));
    }
}

TEST_F(PendulumTests, EnergyDriftsLessThanTwoPercentOverAMinute) {
    Pendulum& p = make(2.0f, 30.0f);
    const float start = energy(p);
    // Energy measured from the lowest point, so the percentage means something.
    const float bottom = -9.81f * 2.0f;
    run(60.0f);
    const float end = energy(p);
    EXPECT_NEAR((end - bottom) / (start - bottom), 1.0f, 0.02f) << "start " << start << " end " << end;
}

TEST_F(PendulumTests, APendulumMadeLateDoesNotReplayTheTimeBeforeIt) {
    run(30.0f);
    Pendulum& p = make(2.0f, 45.0f);
    step();
    // One physics step is two sub-steps from rest: the bob has barely started to fall.
    EXPECT_LT(glm::length(p.currentVelocity), 9.81f * 0.05f);
    EXPECT_LT(p.accumulator, p.dt);
}

TEST_F(PendulumTests, ALongStallRunsAtMostOneSecondOfSubSteps) {
    Pendulum& p = make(2.0f, 45.0f);
    const glm::vec3 start = p.currentStatePosition;
    const glm::vec3 startVelocity = p.currentVelocity;
    const float carried = p.accumulator;
    p.Step(p.currentTime + 60.0f);  // a minute without a physics step
    const glm::vec3 after = p.currentStatePosition;
    EXPECT_LT(p.accumulator, p.dt);

    // Replayed by hand from the same state: the stall's sub-steps are the
    // hundred of one second (give or take one for the rounding of the sum).
    p.currentStatePosition = start;
    p.currentVelocity = startVelocity;
    glm::vec3 s = start;
    int subSteps = 0;
    while (subSteps < 102 && glm::distance(s, after) > 1e-6f) {
        s = p.PendulumUpdate(s, p.dt);
        p.currentStatePosition = s;  // as the physics step keeps it
        ++subSteps;
    }
    EXPECT_LE(glm::distance(s, after), 1e-6f) << "not reached within 102 sub-steps";
    EXPECT_GE(subSteps, 99);
    EXPECT_LE(subSteps, 101);
    EXPECT_LT(carried, p.dt);
}

TEST_F(PendulumTests, MassScalesGravityAndTensionAlike) {
    // A bob well inside the rope falls freely: its velocity after one sub-step is mass x g x dt.
    for (float mass : {1.0f, 2.0f}) {
        Pendulum& p = make(2.0f, 30.0f, mass);
        p.MoveBob(pivotOf(p) + glm::vec3(0.0f, -0.5f, 0.0f));
        p.currentVelocity = glm::vec3(0.0f);
        p.PendulumUpdate(p.currentStatePosition, 0.01f);
        EXPECT_NEAR(p.currentVelocity.y, -9.81f * mass * 0.01f, 1e-5f) << "mass " << mass;
        EXPECT_FLOAT_EQ(p.gravityForce, 9.81f * mass);
        engine.scene().findComponent<Pendulum>()->object().destroy();
        step();
    }
    // Taut and swinging through the bottom, without gravity so only the swing
    // pulls: the tension doubles with the mass.
    engine.physics().setGravity({0.0f, -1e-6f, 0.0f});
    float tension[2];
    for (int i = 0; i < 2; ++i) {
        Pendulum& p = make(2.0f, 0.0f, float(i + 1));
        p.currentVelocity = {1.0f, 0.0f, 0.0f};
        p.PendulumUpdate(p.currentStatePosition, 0.01f);
        tension[i] = p.tensionForce;
        engine.scene().findComponent<Pendulum>()->object().destroy();
        step();
    }
    EXPECT_NEAR(tension[1], 2.0f * tension[0], 1e-3f);
}

TEST_F(PendulumTests, ABobStartedInsideTheRopeFallsFreelyUntilTaut) {
    Pendulum& p = make(2.0f, 0.0f);
    p.MoveBob(pivotOf(p) + glm::vec3(0.0f, -1.0f, 0.0f));
    p.currentVelocity = glm::vec3(0.0f);
    run(0.2f);
    // Free fall for 0.2 s covers about 0.2 m: still slack, no tension applied.
    EXPECT_NEAR(p.currentStatePosition.y, 5.0f - 1.0f - 0.5f * 9.81f * 0.04f, 0.03f);
    run(1.0f);
    EXPECT_NEAR(glm::distance(p.currentStatePosition, pivotOf(p)), 2.0f, 1e-4f);
}

TEST_F(PendulumTests, DegenerateSetupsNeverProduceNaN) {
    // A bob exactly on its pivot (rope length 0), and a world without gravity.
    engine::Object& pivot = object("Pivot", {0.0f, 3.0f, 0.0f});
    engine::Object& bob = object("Bob", {0.0f, 3.0f, 0.0f});
    auto& p = object("Pendulum").addComponent<Pendulum>();
    p.Pivot = &pivot;
    p.Bob = &bob;
    run(1.0f);
    engine.physics().setGravity(glm::vec3(0.0f));
    run(1.0f);
    const glm::vec3 at = bob.transform().position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_TRUE(std::isfinite(p.tensionForce));
    EXPECT_EQ(Pendulum::GetPointOnLine({1, 1, 1}, {1, 1, 1}, 2.0f), glm::vec3(1, 1, 1));
}

TEST_F(PendulumTests, RopeIsDrawnFromPivotToBob) {
    Pendulum& p = make(2.0f, 20.0f);
    run(0.5f);
    const auto& points = p.Line->points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], pivotOf(p));
    EXPECT_EQ(points[1], p.Bob->transform().position());
}

}  // namespace
