/*
 * Checks the transform hierarchy and its maths: parenting, child order, conversion between local
 * and world values, Euler angles, turning, moving and looking at a point. Expected values are
 * worked out for a frame where forward is +z, right is +x and up is +y, with angles in degrees.
 * Results are compared within a tolerance, and rotations as turns rather than by component.
 * Several tests share a parent that is moved, turned and scaled, so that a missed conversion step
 * changes the result.
 */
#include <ostream>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/scene/MathUtil.h"
#include "support/EngineFixture.h"

using testsupport::EngineTest;

namespace {

// Default tolerance per component for positions, directions and scales; angles read back in
// degrees are checked with looser ones.
constexpr float kTol = 1e-4f;

::testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected, float tol = kTol) {
    // Each component is tested by itself. A NaN fails the comparison, so a broken result cannot
    // pass as near.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tol)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q are the same turn).
::testing::AssertionResult sameRotation(const glm::quat& a, const glm::quat& b) {
    // The dot product of unit quaternions is the cosine of half the angle between them, so the
    // limit below accepts a difference of about half a degree. The absolute value makes q and -q
    // count as equal.
    const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    if (d > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ, |dot| = " << d;
}

class TransformTest : public EngineTest {
protected:
    // With no parent given, the object becomes a root.
    engine::Transform& make(const char* name, engine::Transform* parent = nullptr) {
        return object(name, parent ? &parent->object() : nullptr).transform();
    }
    // A parent that is moved, turned about two axes and scaled, so every part of the maths shows.
    engine::Transform& placedParent() {
        auto& p = make("parent");
        p.setPosition({1, 2, 3});
        p.setEulerAngles({20, 90, 10});
        // Uniform, so a turned child's world scale is still a plain factor. The tests below rely
        // on the value 2.
        p.setLocalScale(glm::vec3(2.0f));
        return p;
    }
};

TEST_F(TransformTest, SetParentKeepingWorldPlacement) {
    auto& parent = placedParent();
    auto& t = make("t");
    t.setPosition({5, 0, 0});
    t.setEulerAngles({0, 30, 0});
    // Taken by value before the parent changes, as the reference for both directions of the move.
    const glm::quat rotation = t.rotation();

    t.setParent(&parent, true);
    EXPECT_TRUE(near(t.position(), {5, 0, 0}));
    EXPECT_TRUE(sameRotation(t.rotation(), rotation));
    EXPECT_TRUE(near(t.lossyScale(), glm::vec3(1.0f)));
    // Keeping a world scale of 1 under a parent scaled by 2 takes a local scale of 1 / 2.
    EXPECT_TRUE(near(t.localScale(), glm::vec3(0.5f)));
    EXPECT_TRUE(near(parent.transformPoint(t.localPosition()), {5, 0, 0}));

    t.setParent(nullptr, true);
    EXPECT_TRUE(near(t.position(), {5, 0, 0}));
    // Without a parent, local and world values are the same, so the compensation made for the
    // parent has to be undone completely.
    EXPECT_TRUE(near(t.localPosition(), {5, 0, 0}));
    EXPECT_TRUE(near(t.localScale(), glm::vec3(1.0f)));
    EXPECT_TRUE(sameRotation(t.localRotation(), rotation));
}

TEST_F(TransformTest, SetParentKeepingLocalValuesMovesWithTheParent) {
    auto& parent = placedParent();
    auto& t = make("t");
    t.setLocalPosition({1, 0, 0});
    t.setParent(&parent, false);
    EXPECT_TRUE(near(t.localPosition(), {1, 0, 0}));
    EXPECT_TRUE(near(t.position(), parent.transformPoint({1, 0, 0})));
    // The local offset (1, 0, 0) is doubled by the parent's scale and then turned by its rotation.
    EXPECT_TRUE(near(t.position() - parent.position(), parent.rotation() * glm::vec3(2, 0, 0)));
    EXPECT_TRUE(sameRotation(t.rotation(), parent.rotation()));

    parent.setPosition({0, 0, 0});  // children follow a moving parent
    EXPECT_TRUE(near(t.position(), parent.rotation() * glm::vec3(2, 0, 0)));
}

TEST_F(TransformTest, WorldAndLocalRoundTripUnderAParent) {
    auto& parent = placedParent();
    auto& t = make("t", &parent);
    // World setters on a child have to be converted through the parent, which is moved, turned and
    // scaled here; reading the world values back undoes that conversion.
    t.setPosition({-3, 4, 7});
    t.setRotation(engine::quatFromEuler({10, 250, 40}));
    EXPECT_TRUE(near(t.position(), {-3, 4, 7}));
    EXPECT_TRUE(sameRotation(t.rotation(), engine::quatFromEuler({10, 250, 40})));
    EXPECT_TRUE(near(t.inverseTransformPoint(t.transformPoint({1, 2, 3})), {1, 2, 3}));
    EXPECT_TRUE(near(t.inverseTransformDirection(t.transformDirection({0, 0, 1})), {0, 0, 1}));
    // The pitch of 10 lies well within 90 degrees of level, so these angles are the ones read back
    // and not another triple for the same turn. The looser tolerance is in degrees.
    EXPECT_TRUE(near(t.eulerAngles(), {10, 250, 40}, 1e-2f));
}

TEST_F(TransformTest, ChildOrderAndSiblingIndex) {
    auto& parent = make("parent");
    auto& a = make("a", &parent);
    auto& b = make("b", &parent);
    auto& c = make("c", &parent);
    EXPECT_EQ(parent.children(), (std::vector<engine::Transform*>{&a, &b, &c}));
    EXPECT_EQ(c.siblingIndex(), 2u);
    // Moving c to the front shifts a and b back by one and keeps their order.
    c.setSiblingIndex(0);
    EXPECT_EQ(parent.children(), (std::vector<engine::Transform*>{&c, &a, &b}));
    a.setSiblingIndex(99);  // past the end: last
    EXPECT_EQ(parent.children(), (std::vector<engine::Transform*>{&c, &b, &a}));
    EXPECT_EQ(parent.child(1), &b);
    // An index past the end gives null, unlike setSiblingIndex, which clamps.
    EXPECT_EQ(parent.child(3), nullptr);

    auto& other = make("other");
    b.setParent(&other);
    // The old parent closes the gap and keeps the order of those that remain.
    EXPECT_EQ(parent.children(), (std::vector<engine::Transform*>{&c, &a}));
    EXPECT_EQ(other.childCount(), 1u);
    EXPECT_TRUE(b.isChildOf(other));
    EXPECT_EQ(b.root(), &other);
}

TEST_F(TransformTest, ParentingThatWouldMakeACycleIsRefused) {
    auto& a = make("a");
    auto& b = make("b", &a);
    auto& c = make("c", &b);
    // c is below a by way of b, so this would close a loop; the next call is the shortest such
    // loop. Both leave a without a parent.
    a.setParent(&c);
    a.setParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(c.root(), &a);
}

struct EulerCase {
    glm::vec3 in;
    glm::vec3 out;  // as read back: each angle in [0, 360)
};
// GoogleTest finds this function by its name and argument type and prints the input angles for a
// case instead of its raw bytes.
void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.in.x << "," << c.in.y << "," << c.in.z; }

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackTheAnglesItWasGiven) {
    const glm::quat q = engine::quatFromEuler(GetParam().in);
    const glm::vec3 back = engine::eulerFromQuat(q);
    EXPECT_TRUE(near(back, GetParam().out, 1e-2f));
    // Checks the rotation as well as the numbers: the angles read back must rebuild the same turn.
    EXPECT_TRUE(sameRotation(engine::quatFromEuler(back), q));
}

// Negative angles come back with 360 added, so -30 gives 330, and 360 itself gives 0. A yaw of
// -0.001 must give 359.999 and not snap to 0. At a pitch of exactly 90 or 270, yaw and roll turn
// about the same axis and many pairs describe one rotation; the expected answer puts it all in yaw
// and leaves roll at 0.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-30, -45, -60}, {330, 315, 300}},
                                           EulerCase{{45, 200, 170}, {45, 200, 170}},
                                           EulerCase{{0, 360, 0}, {0, 0, 0}}, EulerCase{{0, -0.001f, 0}, {0, 359.999f, 0}},
                                           EulerCase{{89.5f, 30, 20}, {89.5f, 30, 20}},
                                           EulerCase{{90, 30, 0}, {90, 30, 0}}, EulerCase{{270, 60, 0}, {270, 60, 0}}));

TEST(Euler, AppliesRollThenPitchThenYaw) {
    // Pitch before yaw: forward pitches down to -y, the yaw then leaves it there.
    EXPECT_TRUE(near(engine::quatFromEuler({90, 90, 0}) * engine::kForward, {0, -1, 0}));
    // Roll before pitch: right rolls up to +y, the pitch then turns it forward.
    EXPECT_TRUE(near(engine::quatFromEuler({90, 0, 90}) * engine::kRight, {0, 0, 1}));
    // Positive yaw turns forward toward +x.
    EXPECT_TRUE(near(engine::quatFromEuler({0, 90, 0}) * engine::kForward, {1, 0, 0}));
}

// Adds the parameter through the interface class because the engine fixture already derives from
// the test base; TestWithParam would bring in a second one.
class YawTurn : public EngineTest, public ::testing::WithParamInterface<float> {};

TEST_P(YawTurn, QuarterTurnReadsBackTheNextQuadrant) {
    auto& t = object("t").transform();
    t.setEulerAngles({0, GetParam(), 0});
    t.rotate({0, 90, 0});
    // From 270 the sum is 360, which has to read back as 0. A rounding error that came out as
    // 359.9999 would fail, since the comparison does not wrap.
    const float expected = GetParam() == 270.0f ? 0.0f : GetParam() + 90.0f;
    EXPECT_NEAR(t.eulerAngles().y, expected, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().z, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Quadrants, YawTurn, ::testing::Values(0.0f, 90.0f, 180.0f, 270.0f),
                         [](const auto& info) { return "From" + std::to_string(int(info.param)); });

TEST_F(TransformTest, FourQuarterTurnsReadBackZero) {
    auto& t = make("t");
    for (int i = 0; i < 4; ++i) t.rotate({0, 90, 0});
    // The same wrap after four accumulated turns: the rounding left in the quaternion may not
    // surface as an angle just below 360.
    EXPECT_TRUE(near(t.eulerAngles(), {0, 0, 0}, 1e-3f));
}

TEST_F(TransformTest, RotateAboutOwnOrWorldAxes) {
    auto& self = make("self");
    auto& world = make("world");
    for (auto* t : {&self, &world}) t->setEulerAngles({0, 90, 0});  // facing +x, right is -z

    // Its right axis is world -z at this point. A positive pitch lowers forward, so +x turns to -y
    // while right stays put.
    self.rotate({90, 0, 0}, engine::Space::Self);  // pitch about its own right axis
    EXPECT_TRUE(near(self.forward(), {0, -1, 0}));
    EXPECT_TRUE(near(self.right(), {0, 0, -1}));

    // Forward already lies along world x, so this turn acts as a roll and takes up from +y to +z.
    world.rotate({90, 0, 0}, engine::Space::World);  // about the world x axis: forward stays
    EXPECT_TRUE(near(world.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(world.up(), {0, 0, 1}));
}

TEST_F(TransformTest, RotateAboutWorldAxesUnderATurnedParent) {
    auto& parent = make("parent");
    parent.setEulerAngles({0, 90, 0});
    auto& t = make("t", &parent);
    // The parent's yaw has t facing +x at first. A quarter turn about world z takes +x to +y and
    // the old up, +y, to -x. Applied in the parent's space without conversion, the turn would be
    // about another axis.
    t.rotate({0, 0, 90}, engine::Space::World);  // roll about world forward (+z)
    EXPECT_TRUE(near(t.forward(), {0, 1, 0}));
    EXPECT_TRUE(near(t.up(), {-1, 0, 0}));
    t.rotate({0, 0, -90}, engine::Space::Self);  // about its own forward: forward stays, up turns
    EXPECT_TRUE(near(t.forward(), {0, 1, 0}));
    EXPECT_TRUE(near(t.up(), {0, 0, -1}));
}

TEST_F(TransformTest, TranslateAlongOwnOrWorldAxes) {
    auto& t = make("t");
    t.setEulerAngles({0, 90, 0});
    // Without a space argument the move follows the object's own axes: its forward is +x after the
    // yaw, so 2 along local z adds 2 to x.
    t.translate({0, 0, 2});
    EXPECT_TRUE(near(t.position(), {2, 0, 0}));
    t.translate({0, 0, 2}, engine::Space::World);
    EXPECT_TRUE(near(t.position(), {2, 0, 2}));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetWithUpKeptUp) {
    auto& parent = placedParent();
    auto& t = make("t", &parent);
    t.setPosition({1, 1, 1});
    // The targets lie to the side, straight behind, up at a slant and directly overhead. In the
    // last case the direction is parallel to world up, so right cannot be derived from the two and
    // still has to come out horizontal.
    for (const glm::vec3 target : {glm::vec3(11, 1, 1), glm::vec3(1, 1, -9), glm::vec3(4, 5, 1), glm::vec3(1, 9, 1)}) {
        t.lookAt(target);
        EXPECT_TRUE(near(t.forward(), glm::normalize(target - glm::vec3(1, 1, 1))));
        EXPECT_NEAR(glm::dot(t.right(), engine::kUp), 0.0f, kTol);  // no roll
        // Looking straight up leaves the up vector horizontal, with y at 0, so rounding may take
        // it slightly below.
        EXPECT_GE(t.up().y, -kTol);
    }
    t.lookAt({11, 1, 1});
    // The target lies along +x, which is a world yaw of 90 whatever the parent's own turn.
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-3f);
    const glm::quat before = t.rotation();
    t.lookAt(t.position());  // no direction: stays as it is
    EXPECT_TRUE(sameRotation(t.rotation(), before));
}

TEST_F(TransformTest, VersionBumpsForTheSubtreeOnChange) {
    auto& parent = make("parent");
    auto& child = make("child", &parent);
    const auto before = child.version();
    parent.setLocalPosition({1, 0, 0});
    // The child's local values did not change, but its world placement did. Anyone comparing
    // versions to detect movement relies on the bump reaching descendants.
    EXPECT_GT(child.version(), before);
    EXPECT_TRUE(near(child.position(), {1, 0, 0}));
}

}  // namespace
