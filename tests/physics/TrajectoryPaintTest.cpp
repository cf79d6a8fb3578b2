/*
 * Checks how a ballistic curve is sampled into line points and how paint splashes turn into
 * decals, both against real colliders. The trajectory tests set a start point and velocity, draw,
 * then read the result back from the line and the end marker. The paint tests call Paint at a
 * point and count the objects their template names "Decal", since the splash itself is random and
 * only its bounds can be checked. Time moves only when a test steps the engine.
 */
#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "engine/render/LineRenderer.h"
#include "engine/scene/Resources.h"
#include "physics/BallisticTrajectoryRenderer.h"
#include "physics/PainterScript.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsMath.h"

namespace {

class TrajectoryTests : public PhysicsTest {
protected:
    // Line and marker are wired by hand. The marker starts at y = -50, away from every expected
    // end point, so it can match the line's end only if drawing has moved it.
    TrajectoryTests() {
        engine::Object& o = object("Trajectory");
        line = &o.addComponent<engine::LineRenderer>();
        marker = &object("End", {0.0f, -50.0f, 0.0f});
        renderer = &o.addComponent<BallisticTrajectoryRenderer>();
        renderer->line = line;
        renderer->End = marker;
    }
    engine::LineRenderer* line;
    engine::Object* marker;
    BallisticTrajectoryRenderer* renderer;
};

// The wall's near face is at z = 0.3 - 0.2 / 2 = 0.2, closer than the roughly 0.25 that one sample
// covers, so no free sample fits between start and hit.
TEST_F(TrajectoryTests, ASurfaceWithinOneStepGivesTheStartAndTheHit) {
    box("Wall", {0.0f, 0.0f, 0.3f}, {4.0f, 4.0f, 0.2f});
    step();
    renderer->SetBallisticValues({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f});
    renderer->DrawTrajectory();
    ASSERT_EQ(line->pointCount(), 2u);
    EXPECT_NEAR(line->points()[1].z, 0.2f, 1e-3f);
    EXPECT_EQ(marker->transform().position(), line->points()[1]);
}

TEST_F(TrajectoryTests, AnArcEndsOnTheFloorOrAtItsMaximumLength) {
    box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    step();
    renderer->SetBallisticValues({0.0f, 1.0f, 0.0f}, {0.0f, 3.0f, 4.0f});
    renderer->DrawTrajectory();
    const auto& onFloor = line->points();
    ASSERT_GT(onFloor.size(), 3u);
    EXPECT_NEAR(onFloor.back().y, 0.0f, 1e-3f);  // the hit point on the floor's top
    // The last segment is left out because the hit cuts it short: with 5 points, i runs from 1 to
    // 3.
    for (std::size_t i = 1; i + 1 < onFloor.size(); ++i) {
        // Every sampled step covers about the step length of path.
        EXPECT_NEAR(glm::distance(onFloor[i], onFloor[i - 1]), 0.25f, 0.08f) << i;
    }
    // Without the floor the curve stops at maxCurveLength from the start, with no hit point.
    engine.scene().find("Floor")->destroy();
    step();
    renderer->maxCurveLength = 3.0f;
    renderer->DrawTrajectory();
    const auto& free = line->points();
    const float reach = glm::distance(free.back(), glm::vec3(0.0f, 1.0f, 0.0f));
    // Reach is the straight distance from the start, not the length along the arc. The end is the
    // first sample at or past 3.0, so it may overshoot by about one step, to 3.25 or so.
    EXPECT_GE(reach, 3.0f);
    EXPECT_LT(reach, 3.3f);
    EXPECT_EQ(marker->transform().position(), free.back());
}

TEST_F(TrajectoryTests, ClearHidesTheLineButLeavesTheMarker) {
    renderer->SetBallisticValues({0.0f, 1.0f, 0.0f}, {0.0f, 2.0f, 3.0f});
    renderer->DrawTrajectory();
    const glm::vec3 end = marker->transform().position();
    renderer->ClearTrajectory();
    EXPECT_EQ(line->pointCount(), 0u);
    EXPECT_EQ(marker->transform().position(), end);
}

TEST_F(TrajectoryTests, AZeroStartVelocityDrawsOnlyTheStartAndNoNaN) {
    renderer->SetBallisticValues({1.0f, 2.0f, 3.0f}, glm::vec3(0.0f));
    renderer->DrawTrajectory();
    ASSERT_EQ(line->pointCount(), 1u);
    EXPECT_EQ(line->points()[0], glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(physicsmath::Finite(marker->transform().position()));
    renderer->DrawTrajectory();  // the warning is written once
    int warnings = 0;
    // Each log entry naming startVelocity adds one, so a warning repeated by the second draw would
    // give 2.
    for (const auto& text : engine::Log::instance().memory().texts()) warnings += text.find("startVelocity") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

class PaintTests : public PhysicsTest {
protected:
    // The template is assigned after the component is added, so it must be in place before the
    // first Paint.
    PainterScript& painter() {
        auto decal = std::make_shared<engine::ObjectTemplate>([](engine::Scene& s) -> engine::Object& {
            engine::Object& d = s.createObject("Decal");
            d.setLayer(engine::Layers::IgnoreRaycast);
            return d;
        });
        engine::Object& o = object("Painter");
        auto& p = o.addComponent<PainterScript>();
        p.PaintPrefab = decal;
        return p;
    }
    int decals() const {
        int n = 0;
        // Objects already marked for destruction can still be listed in the scene, so they are not
        // counted. The cast only reaches the scene from a const method; nothing is changed.
        for (engine::Object* o : const_cast<engine::Engine&>(engine).scene().objects()) n += o->name() == "Decal" && !o->isDestroying();
        return n;
    }
};

TEST_F(PaintTests, SplashesStickDecalsOnNearbySurfacesForTwentyFiveSeconds) {
    box("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    PainterScript& p = painter();
    p.Paint({0.0f, 0.1f, 0.0f});
    const int made = decals();
    EXPECT_GT(made, 0);
    EXPECT_EQ(p.LiveDecals(), made);
    for (engine::Object* o : engine.scene().objects()) {
        if (o->name() != "Decal") continue;
        const glm::vec3 at = o->transform().position();
        EXPECT_NEAR(at.y, 0.0f, 1e-3f);
        // The decal's back (local -z) lies along the floor's normal.
        EXPECT_NEAR(glm::dot(o->transform().rotation() * glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)), 1.0f, 1e-3f);
        const glm::vec3 s = o->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, s.y);
        EXPECT_GE(s.x, 0.25f);
        EXPECT_LE(s.x, 2.5f);
        EXPECT_FLOAT_EQ(s.z, 1.0f);
    }
    // 24.9 s is 1245 frames and 0.2 s is 10 more, so the two checks stand at 24.9 s and 25.1 s, on
    // either side of the lifetime.
    run(24.9f);
    EXPECT_EQ(decals(), made);
    run(0.2f);
    EXPECT_EQ(decals(), 0);
    EXPECT_EQ(p.LiveDecals(), 0);
}

// The upper bound of 16 also shows that the ray list starts afresh with each splash: if it were
// appended to, three splashes would already hold at least 21.
TEST_F(PaintTests, ASplashFarFromSurfacesRecordsItsRaysButMakesNoDecal) {
    PainterScript& p = painter();
    std::set<std::size_t> counts;
    for (int i = 0; i < 40; ++i) {
        p.Paint({0.0f, 50.0f, 0.0f});
        counts.insert(p.mRaysDebug.size());
        for (const engine::Ray& r : p.mRaysDebug) EXPECT_NEAR(glm::length(r.direction), 2.0f, 1e-4f);
    }
    EXPECT_EQ(decals(), 0);
    EXPECT_TRUE(p.mDrawDebug);
    EXPECT_EQ(p.mHitPoint, glm::vec3(0.0f, 50.0f, 0.0f));
    // n + 2 rays with n drawn from 5..14: between 7 and 16, and more than one count seen.
    EXPECT_GE(*counts.begin(), 7u);
    EXPECT_LE(*counts.rbegin(), 16u);
    EXPECT_GT(counts.size(), 3u);
}

TEST_F(PaintTests, ASecondPainterReplacesTheFirstAndAMissingTemplateIsReported) {
    PainterScript& first = painter();
    EXPECT_EQ(PainterScript::Instance.get(), &first);
    auto& second = object("Painter2").addComponent<PainterScript>();
    EXPECT_EQ(PainterScript::Instance.get(), &second);
    EXPECT_TRUE(logged("More than one Painter has been instanciated in this scene!"));
    EXPECT_TRUE(logged("Missing Paint decal prefab!"));
    box("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    // The floor is only 0.1 below, within the rays' length of 2. The first painter does have a
    // template, but the second must not borrow it.
    second.Paint({0.0f, 0.1f, 0.0f});  // hits, but has nothing to copy
    EXPECT_EQ(decals(), 0);
}

}  // namespace
