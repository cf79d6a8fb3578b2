/*
 * Casts rays at boxes, balls and compound bodies and checks which collider is reported, at what
 * distance and with what normal. Much of it runs on a fixed board of tiles whose names encode
 * their row and column. Several tests move, scale or switch colliders and query again without a
 * step between, so a query has to reflect the present state of the scene. Collider bounds are
 * checked at the end.
 */
#include <optional>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Log.h"

using namespace engine;
using physics_test::makeBox;

namespace {

constexpr Ray kDown(float x, float z) { return Ray{{x, 5.0f, z}, {0.0f, -1.0f, 0.0f}}; }

// A 7 x 7 board of thin tiles, one unit apart, tops at y = 0.1.
class RaycastGrid : public ::testing::Test {
protected:
    // Names are "row,column", with the column along x and the row along z. Each tile reaches 0.45
    // to either side of its centre, which leaves gaps 0.1 wide between neighbours.
    RaycastGrid() {
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 7; ++c) {
                cells[r][c] = &makeBox(engine.scene(), std::to_string(r) + "," + std::to_string(c),
                                       {float(c), 0.0f, float(r)}, {0.9f, 0.2f, 0.9f});
            }
        }
    }

    // Gives the name of the object hit, or nullopt on a miss. A miss leaves last as it was, so it
    // is meaningful only right after a cast that hit.
    std::optional<std::string> cast(const Ray& ray, float maxDistance = kInfiniteDistance,
                                    LayerMask mask = kDefaultRaycastLayers, bool triggers = false) {
        RaycastHit hit;
        if (!engine.physics().raycast(ray, hit, maxDistance, mask, triggers)) return std::nullopt;
        last = hit;
        return hit.collider->object().name();
    }

    Engine engine;
    Object* cells[7][7]{};
    RaycastHit last;
};

}  // namespace

TEST_F(RaycastGrid, StraightDownFindsTheCellUnderTheRayAndNothingBetweenOrOutside) {
    struct Case {
        float x, z;
        std::optional<std::string> cell;
    };
    // x = 4.4, z = 1.6 falls within column 4 (3.55 to 4.45) and row 2 (1.55 to 2.45), hence "2,4".
    // x = 2.5 is in the gap between 2.45 and 2.55, and 6.46 is just past the board's edge at 6.45.
    const Case cases[] = {
        {3.0f, 3.0f, "3,3"}, {0.0f, 0.0f, "0,0"},  {6.0f, 6.0f, "6,6"},   {4.4f, 1.6f, "2,4"},
        {2.5f, 3.0f, {}},    {3.0f, 3.5f, {}},     {-0.5f, 0.0f, {}},     {7.0f, 3.0f, {}},
        {3.0f, 6.46f, {}},   {6.44f, 6.44f, "6,6"}, {100.0f, 100.0f, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cast(kDown(c.x, c.z)), c.cell) << c.x << ", " << c.z;
    }
    // Cast again because last still holds the hit from the table. The ray starts at y = 5 and the
    // top is at 0.1, hence 4.9.
    ASSERT_EQ(cast(kDown(3.0f, 3.0f)), "3,3");
    EXPECT_NEAR(last.distance, 4.9f, 1e-3f);
    EXPECT_NEAR(last.point.y, 0.1f, 1e-3f);
    EXPECT_NEAR(last.normal.y, 1.0f, 1e-4f);
}

TEST_F(RaycastGrid, SlantedAndUpwardRays) {
    // From high above cell (3, 3), leaning +x: reaches y = 0.1 at x = 3.99.
    EXPECT_EQ(cast(Ray{{3.0f, 10.0f, 3.0f}, glm::normalize(glm::vec3(1.0f, -10.0f, 0.0f))}), "3,4");
    // Along the board under the tiles' tops: the first tile's side.
    EXPECT_EQ(cast(Ray{{-3.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f}}), "2,0");
    // From x = -3 to the tile's side at x = -0.45 is 2.55, and the normal faces back along the
    // ray.
    EXPECT_NEAR(last.distance, 2.55f, 1e-3f);
    EXPECT_NEAR(last.normal.x, -1.0f, 1e-4f);
    // Unnormalised directions are accepted.
    EXPECT_EQ(cast(Ray{{5.0f, 5.0f, 5.0f}, {0.0f, -7.0f, 0.0f}}), "5,5");
    EXPECT_EQ(cast(Ray{{5.0f, 5.0f, 5.0f}, {0.0f, 1.0f, 0.0f}}), std::nullopt);
}

TEST_F(RaycastGrid, MaxDistanceLayersAndTriggers) {
    // The tile's top is 4.9 away, so a limit of 4.8 falls short and 4.95 is enough.
    EXPECT_EQ(cast(kDown(1, 1), 4.8f), std::nullopt);
    EXPECT_EQ(cast(kDown(1, 1), 4.95f), "1,1");

    cells[3][3]->setLayer(8);
    EXPECT_EQ(cast(kDown(3, 3), kInfiniteDistance, kAllLayers & ~layerBit(8)), std::nullopt);
    EXPECT_EQ(cast(kDown(3, 3), kInfiniteDistance, layerBit(8)), "3,3");
    EXPECT_EQ(cast(kDown(2, 2), kInfiniteDistance, layerBit(8)), std::nullopt);

    cells[1][1]->setLayer(Layers::IgnoreRaycast);
    // The default mask leaves out the IgnoreRaycast layer; naming all layers brings the tile back.
    EXPECT_EQ(cast(kDown(1, 1)), std::nullopt);
    EXPECT_EQ(cast(kDown(1, 1), kInfiniteDistance, kAllLayers), "1,1");

    Object& trigger = makeBox(engine.scene(), "trigger", {2.0f, 2.0f, 2.0f});
    trigger.getComponent<Collider>()->setIsTrigger(true);
    // The trigger hangs above this tile, between y = 1.5 and 2.5. The ray goes through it unless
    // triggers are asked for, in which case it is the nearer hit.
    EXPECT_EQ(cast(kDown(2, 2)), "2,2");
    EXPECT_EQ(cast(kDown(2, 2), kInfiniteDistance, kDefaultRaycastLayers, true), "trigger");
}

TEST_F(RaycastGrid, SwitchedOffCollidersAreNotHit) {
    Collider& field = *cells[5][5]->getComponent<Collider>();
    field.setEnabled(false);
    EXPECT_FALSE(field.isInWorld());
    EXPECT_EQ(cast(kDown(5, 5)), std::nullopt);
    field.setEnabled(true);
    EXPECT_EQ(cast(kDown(5, 5)), "5,5");

    cells[4][4]->setActive(false);
    EXPECT_EQ(cast(kDown(4, 4)), std::nullopt);
    cells[4][4]->setActive(true);
    EXPECT_EQ(cast(kDown(4, 4)), "4,4");

    // A tile on top of another: switching the upper one off reveals the lower one.
    Object& lid = makeBox(engine.scene(), "lid", {0.0f, 1.0f, 6.0f});
    EXPECT_EQ(cast(kDown(0, 6)), "lid");
    lid.getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(cast(kDown(0, 6)), "6,0");
    cells[6][0]->destroy();
    // A frame of zero length carries out the destruction without advancing time.
    engine.step(0.0f);
    EXPECT_EQ(cast(kDown(0, 6)), std::nullopt);
}

TEST_F(RaycastGrid, MovedCollidersAreHitWhereTheyAreNow) {
    // Static: moved by code, no physics step in between.
    cells[0][0]->transform().setPosition({10.0f, 0.0f, 10.0f});
    EXPECT_EQ(cast(kDown(0, 0)), std::nullopt);
    EXPECT_EQ(cast(kDown(10, 10)), "0,0");

    // Scaled: the shape grows with its object.
    cells[3][3]->transform().setLocalScale({1.0f, 2.0f, 3.0f});
    // Scaled by 3 in z, the tile reaches 1.35 from its centre, up to z = 4.35. It now covers part
    // of "4,3", which begins at 3.55, but its doubled height puts its top at 0.2 against 0.1, so
    // the ray meets it first.
    EXPECT_EQ(cast(kDown(3.0f, 4.2f)), "3,3");

    // Kinematic, moved every frame by a component the way a tween moves it.
    struct Mover : Component {
        void onUpdate() override { transform().translate({0.0f, 0.0f, -1.0f}, Space::World); }
    };
    Object& lift = makeBox(engine.scene(), "lift", {20.0f, 0.0f, 0.0f});
    lift.addComponent<Rigidbody>().setIsKinematic(true);
    lift.addComponent<Mover>();
    engine.step(0.02f);
    engine.step(0.02f);
    // Two frames at -1 each bring the lift to z = -2, where it covers -2.5 to -1.5; its starting
    // place is empty.
    EXPECT_EQ(cast(kDown(20.0f, -2.0f)), "lift");
    EXPECT_EQ(cast(kDown(20.0f, 0.0f)), std::nullopt);
    lift.transform().setPosition({20.0f, 0.0f, 30.0f});
    EXPECT_EQ(cast(kDown(20.0f, 30.0f)), "lift");
}

TEST(Raycast, FallingBodyIsHitWhereTheStepLeftIt) {
    Engine engine;
    Rigidbody& ball = physics_test::makeBall(engine.scene(), "ball", {0.0f, 50.0f, 0.0f});
    engine.run(1.0);
    const glm::vec3 p = ball.position();
    // Makes sure the ball has fallen well away from its start, so a hit on a stale position would
    // be noticed.
    ASSERT_LT(p.y, 46.0f);
    RaycastHit hit;
    ASSERT_TRUE(engine.physics().raycast(Ray{{0.0f, 100.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, hit));
    EXPECT_NEAR(hit.point.y, p.y + 0.5f, 1e-3f);
}

TEST(Raycast, BodyMadeOfChildCollidersReportsThePartHit) {
    Engine engine;
    Object& cart = engine.scene().createObject("cart");
    // The cart has no collider of its own. The colliders of its children attach to this body, yet
    // a hit must name the child and not the cart.
    cart.addComponent<Rigidbody>().setIsKinematic(true);
    Object& left = makeBox(engine.scene(), "left", {-2.0f, 0.0f, 0.0f});
    Object& right = makeBox(engine.scene(), "right", {2.0f, 0.0f, 0.0f});
    left.transform().setParent(&cart.transform());
    right.transform().setParent(&cart.transform());
    engine.step(0.02f);
    EXPECT_EQ(left.getComponent<Collider>()->attachedRigidbody(), cart.getComponent<Rigidbody>());

    RaycastHit hit;
    ASSERT_TRUE(raycast(kDown(-2.0f, 0.0f), hit));
    EXPECT_EQ(&hit.collider->object(), &left);
    ASSERT_TRUE(raycast(kDown(2.0f, 0.0f), hit));
    EXPECT_EQ(&hit.collider->object(), &right);
    EXPECT_FALSE(raycast(kDown(0.0f, 0.0f), hit));

    // Moving the parent carries both parts along, and the queries below see it without a step.
    cart.transform().setPosition({0.0f, 0.0f, 5.0f});
    ASSERT_TRUE(raycast(kDown(2.0f, 5.0f), hit));
    EXPECT_EQ(&hit.collider->object(), &right);
    right.getComponent<Collider>()->setEnabled(false);
    EXPECT_FALSE(raycast(kDown(2.0f, 5.0f), hit));
    ASSERT_TRUE(raycast(kDown(-2.0f, 5.0f), hit));
    EXPECT_EQ(&hit.collider->object(), &left);
}

TEST(Raycast, BadRaysAreRefused) {
    Engine engine;
    makeBox(engine.scene(), "box", {0.0f, 0.0f, 0.0f});
    Log::instance().memory().clear();
    RaycastHit hit;
    EXPECT_FALSE(raycast(Ray{{NAN, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, hit));
    EXPECT_TRUE(physics_test::warned({"refused a ray cast", "nan"}));
    // A zero vector has no direction to normalise, so the cast is refused. The valid ray after it
    // shows that refusals leave queries working.
    EXPECT_FALSE(raycast(Ray{{0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, hit));
    EXPECT_TRUE(raycast(kDown(0.0f, 0.0f), hit));
}

TEST(ColliderBounds, FollowPlacementAndScale) {
    Engine engine;
    Object& box = makeBox(engine.scene(), "box", {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 1.0f});
    box.transform().setLocalScale({2.0f, 1.0f, 1.0f});
    Bounds b = box.getComponent<Collider>()->bounds();
    EXPECT_NEAR(glm::distance(b.center, glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-4f);
    // Extents are half sizes: 1 * 2 / 2 = 1 in x, 2 / 2 = 1 in y and 1 / 2 = 0.5 in z. The quarter
    // turn below swaps x and z.
    EXPECT_NEAR(glm::distance(b.extents, glm::vec3(1.0f, 1.0f, 0.5f)), 0.0f, 1e-4f);

    box.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    b = box.getComponent<Collider>()->bounds();
    EXPECT_NEAR(glm::distance(b.extents, glm::vec3(0.5f, 1.0f, 1.0f)), 0.0f, 1e-4f);

    Object& pill = engine.scene().createObject("pill");
    auto& capsule = pill.addComponent<CapsuleCollider>();
    capsule.setAxis(CapsuleCollider::Axis::X);
    capsule.setRadius(0.25f);
    capsule.setHeight(2.0f);
    capsule.setCenter({0.0f, 1.0f, 0.0f});
    b = capsule.bounds();
    EXPECT_NEAR(glm::distance(b.center, glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-4f);
    // The height includes the rounded ends, so a height of 2 gives 1 along the chosen axis, with
    // the radius in the other two directions.
    EXPECT_NEAR(glm::distance(b.extents, glm::vec3(1.0f, 0.25f, 0.25f)), 0.0f, 1e-4f);

    Object& ball = engine.scene().createObject("ball");
    ball.transform().setLocalScale({1.0f, 3.0f, 1.0f});
    b = ball.addComponent<SphereCollider>().bounds();
    // A sphere stays round under uneven scale by taking the largest factor: 0.5 * 3 = 1.5, even
    // along x where the scale is 1.
    EXPECT_NEAR(b.extents.x, 1.5f, 1e-4f);
}
