/*
 * Drives small scenes through fixed steps and checks what bodies and colliders do and report. Each
 * test builds its own engine, so bodies, colliders and step counts don't carry over from one test
 * to the next; the warning log is shared and has to be cleared before it is searched.
 * Notifications are read from recorders placed on the objects under test, whose entries carry the
 * step number, so both order and timing can be compared.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::makeBall;
using physics_test::makeBox;
using physics_test::Recorder;

namespace {

constexpr float kStep = 0.02f;  // one frame = one physics step

// A ball gliding without gravity along +x through a 2-unit trigger cube at the origin.
struct TriggerScene {
    // The ball's radius is 0.5 and the gate's half width 1, so they touch at x = -1.5. From x = -3
    // at 0.1 units per step that takes about 15 steps, which the step counts in the tests below
    // rely on.
    TriggerScene() {
        gate = &makeBox(engine.scene(), "gate", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
        gate->getComponent<Collider>()->setIsTrigger(true);
        gateLog = &gate->addComponent<Recorder>();
        ball = &makeBall(engine.scene(), "ball", {-3.0f, 0.0f, 0.0f});
        ball->setUseGravity(false);
        ball->setVelocity({5.0f, 0.0f, 0.0f});
        ballLog = &ball->object().addComponent<Recorder>();
    }
    // Owns the scene that the pointers below lead into. They are raw, so a test that destroys the
    // gate or the ball must not follow the matching pointer afterwards.
    Engine engine;
    Object* gate;
    Recorder* gateLog;
    Rigidbody* ball;
    Recorder* ballLog;
};

}  // namespace

TEST(Triggers, EnterOnceStayEveryStepExitOnce) {
    TriggerScene s;
    // 100 steps carry the ball 10 units, from x = -3 to x = 7, well past the far side of the gate
    // at x = 1.5.
    for (int i = 0; i < 100; ++i) s.engine.step(kStep);

    const auto& e = s.gateLog->entries;
    // Stops the test here when entries are missing, since front() and back() on an empty list are
    // undefined.
    ASSERT_GE(e.size(), 3u);
    EXPECT_EQ(e.front().kind, "triggerEnter");
    EXPECT_EQ(e.front().other, "ball");
    EXPECT_EQ(e.back().kind, "triggerExit");
    // One stay in every step from the one after the enter up to the one before the exit.
    for (std::size_t i = 1; i + 1 < e.size(); ++i) {
        EXPECT_EQ(e[i].kind, "triggerStay");
        EXPECT_EQ(e[i].step, e.front().step + i);
    }
    // With an enter, 29 stays and an exit there are 31 entries, and the exit comes 30 steps after
    // the enter.
    EXPECT_EQ(e.back().step, e.front().step + e.size() - 1);
    // The ball overlaps while |x| < 1.5: 3 units at 5 units per second, 30 steps.
    EXPECT_NEAR(double(e.size()), 31.0, 2.0);
    EXPECT_EQ(s.ballLog->kinds(), s.gateLog->kinds());
    EXPECT_EQ(s.ballLog->entries.front().other, "gate");
    EXPECT_EQ(s.ball->velocity().x, 5.0f);  // a trigger does not push
}

TEST(Triggers, SwitchingEitherSideOffEndsTheOverlap) {
    for (const bool offGate : {true, false}) {
        TriggerScene s;
        // 20 steps bring the ball from x = -3 to about x = -1, inside the gate but short of its
        // centre.
        for (int i = 0; i < 20; ++i) s.engine.step(kStep);
        ASSERT_EQ(s.gateLog->count("triggerEnter"), 1);
        if (offGate) s.gate->getComponent<Collider>()->setEnabled(false);
        else s.ball->object().setActive(false);
        s.engine.step(kStep);
        // The second step shows that the exit is reported once and not repeated while the side
        // stays off.
        s.engine.step(kStep);
        EXPECT_EQ(s.gateLog->entries.back().kind, "triggerExit") << offGate;
        EXPECT_EQ(s.gateLog->count("triggerExit"), 1);
        // The ball's own log is checked just in the pass that leaves the ball active.
        if (offGate) {
            EXPECT_EQ(s.ballLog->entries.back().kind, "triggerExit");
        }
        // Back on while still inside: a fresh enter.
        if (offGate) s.gate->getComponent<Collider>()->setEnabled(true);
        else s.ball->object().setActive(true);
        // In the pass that switched the gate off, the ball has glided on to about x = -0.8 by now,
        // so this step finds the two overlapping again.
        s.engine.step(kStep);
        EXPECT_EQ(s.gateLog->entries.back().kind, "triggerEnter") << offGate;
    }
}

TEST(Triggers, ABodyJustOutsideIsNotInsideUntilItOverlaps) {
    Engine engine;
    Object& gate = makeBox(engine.scene(), "gate", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
    gate.getComponent<Collider>()->setIsTrigger(true);
    Recorder& gateLog = gate.addComponent<Recorder>();
    // 2 mm beyond the gate's face at x = 1: within Bullet's contact margin, yet outside.
    Rigidbody& ball = makeBall(engine.scene(), "ball", {1.502f, 0.0f, 0.0f});
    ball.setUseGravity(false);
    // Without gravity the ball stays put, its near side at x = 1.002. Ten steps give a contact
    // that merely lies within the margin time to show up as a false enter.
    for (int i = 0; i < 10; ++i) engine.step(kStep);
    EXPECT_EQ(gateLog.entries.size(), 0u);

    // The near side is now at x = 0.99, an overlap of 0.01. The move goes through the transform,
    // so the step has to carry it over to the body.
    ball.transform().setPosition({1.49f, 0.0f, 0.0f});
    for (int i = 0; i < 3; ++i) engine.step(kStep);
    EXPECT_EQ(gateLog.count("triggerEnter"), 1);
    EXPECT_EQ(gateLog.count("triggerExit"), 0);
}

TEST(Triggers, ABodysOwnColliderAndItsChildTriggerNeverMeet) {
    Engine engine;
    Rigidbody& ball = makeBall(engine.scene(), "ball", {0.0f, 0.0f, 0.0f});
    ball.setUseGravity(false);
    Recorder& ballLog = ball.object().addComponent<Recorder>();
    Object& sensor = makeBox(engine.scene(), "sensor", {0.0f, 0.0f, 0.0f}, glm::vec3(1.5f));
    // As a child of the ball, the sensor belongs to the same body as the ball's own collider. The
    // two overlap from the start, so an enter would be logged at once if parts of one body were
    // tested against each other.
    sensor.transform().setParent(&ball.transform(), true);
    sensor.getComponent<Collider>()->setIsTrigger(true);
    Recorder& sensorLog = sensor.addComponent<Recorder>();
    ball.setVelocity({1.0f, 0.0f, 0.0f});
    for (int i = 0; i < 20; ++i) engine.step(kStep);
    EXPECT_EQ(ballLog.entries.size(), 0u);
    EXPECT_EQ(sensorLog.entries.size(), 0u);

    // The trigger still works for everything else.
    Object& wall = makeBox(engine.scene(), "wall", {1.6f, 0.0f, 0.0f});
    // The ball has moved to about x = 0.4, so the sensor reaches x = 1.15 and cuts into the wall,
    // whose near face is at x = 1.1. The ball itself ends at x = 0.9 and stays clear of the wall
    // even after these five steps, so the sensor's enter can't come from the ball's own shape.
    for (int i = 0; i < 5; ++i) engine.step(kStep);
    EXPECT_EQ(sensorLog.count("triggerEnter"), 1);
    EXPECT_EQ(sensorLog.entries.front().other, wall.name());
}

TEST(Triggers, DestroyingObjectsInsideHandlersIsSafe) {
    TriggerScene s;
    // A second ball, right behind the first; the gate destroys whatever enters it.
    Rigidbody& second = makeBall(s.engine.scene(), "second", {-3.2f, 0.0f, 0.3f});
    second.setUseGravity(false);
    second.setVelocity({5.0f, 0.0f, 0.0f});
    // Taken before the ball goes, because s.ball is a raw pointer and must not be followed once
    // its object is destroyed. The handle tests false from then on.
    Handle<Object> firstBall = &s.ball->object();
    // The gate's handler and the ball's react to the same meeting, so destruction of the first
    // ball can be asked for twice while notifications are still being delivered.
    s.gateLog->onEntry = [&](const Recorder::Entry& e) {
        if (e.kind == "triggerEnter") e.otherCollider->object().destroy();
    };
    // The ball destroys the gate's recorder's neighbour: itself, on its own enter.
    s.ballLog->onEntry = [&](const Recorder::Entry& e) {
        if (e.kind == "triggerEnter") s.ballLog->object().destroy();
    };
    for (int i = 0; i < 40; ++i) s.engine.step(kStep);
    EXPECT_FALSE(firstBall);
    EXPECT_EQ(s.engine.scene().find("second"), nullptr);
    // Each visitor gives one enter and one exit. There is no stay, since a destroyed ball doesn't
    // last into a following step, but the exit is still owed to the gate.
    EXPECT_EQ(s.gateLog->count("triggerEnter"), 2);
    EXPECT_EQ(s.gateLog->count("triggerExit"), 2);
    EXPECT_EQ(s.gateLog->count("triggerStay"), 0);
    EXPECT_EQ(s.engine.physics().colliderCount(), 1u);

    // The gate destroys itself on the next visitor.
    Rigidbody& third = makeBall(s.engine.scene(), "third", {-3.0f, 0.0f, 0.0f});
    third.setUseGravity(false);
    third.setVelocity({5.0f, 0.0f, 0.0f});
    Recorder& thirdLog = third.object().addComponent<Recorder>();
    // Replaces the earlier handler and reacts to entries of any kind, so the exit that follows the
    // enter can ask for the gate's destruction again.
    s.gateLog->onEntry = [&](const Recorder::Entry&) { s.gate->destroy(); };
    for (int i = 0; i < 40; ++i) s.engine.step(kStep);
    // The surviving side gets its exit too, even though the other object was destroyed and didn't
    // move away.
    EXPECT_EQ(thirdLog.kinds(), (std::vector<std::string>{"triggerEnter", "triggerExit"}));
}

TEST(Collisions, BallOnBoxGetsAnUpwardNormalAndTheBoxADownwardOne) {
    Engine engine;
    // The top face is at y = 0.5, so a ball of radius 0.5 falls two units, from y = 3 to a centre
    // height of 1, before it touches.
    Object& floor = makeBox(engine.scene(), "floor", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    Recorder& floorLog = floor.addComponent<Recorder>();
    Rigidbody& ball = makeBall(engine.scene(), "ball", {0.0f, 3.0f, 0.0f});
    Recorder& ballLog = ball.object().addComponent<Recorder>();
    engine.run(3.0);

    ASSERT_GE(ballLog.entries.size(), 2u);
    const Recorder::Entry& enter = ballLog.entries.front();
    EXPECT_EQ(enter.kind, "collisionEnter");
    // Each side is told about the other: the ball gets the floor's collider and a null rigidbody,
    // because the floor has no Rigidbody, while the floor gets the ball's body.
    EXPECT_EQ(enter.collision.collider, floor.getComponent<Collider>());
    EXPECT_EQ(enter.collision.rigidbody, nullptr);
    EXPECT_LT(enter.collision.relativeVelocity.y, -1.0f);  // the ball was coming down
    ASSERT_FALSE(enter.collision.contacts.empty());
    const ContactPoint& cp = enter.collision.contacts.front();
    // The normal points towards the object that receives the notification, so the same contact
    // reads +1 in y for the ball and -1 for the floor.
    EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(cp.point.y, 0.5f, 0.05f);
    EXPECT_EQ(cp.thisCollider, ball.getComponent<Collider>());

    ASSERT_FALSE(floorLog.entries.empty());
    EXPECT_EQ(floorLog.entries.front().kind, "collisionEnter");
    EXPECT_EQ(floorLog.entries.front().collision.rigidbody, &ball);
    EXPECT_NEAR(floorLog.entries.front().collision.contacts.front().normal.y, -1.0f, 1e-3f);
    EXPECT_GT(ballLog.count("collisionStay"), 10);

    // Lifted off: the contact ends.
    ball.setPosition({0.0f, 5.0f, 0.0f});
    // The lifted ball's underside is at y = 4.5, four units above the floor, too far to fall back
    // within two steps.
    engine.step(kStep);
    engine.step(kStep);
    EXPECT_EQ(ballLog.entries.back().kind, "collisionExit");
    EXPECT_EQ(floorLog.entries.back().kind, "collisionExit");
}

TEST(Physics, SphereSettlesOnABoxTheSameWayEveryRun) {
    // Each call makes and drops a whole engine, so the second run can't start from leftovers of
    // the first. Position and velocity are copied out before the engine goes, and are later
    // compared exactly, without a tolerance, so even a tiny difference between runs fails.
    auto settle = [] {
        Engine engine;
        makeBox(engine.scene(), "floor", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
        Rigidbody& ball = makeBall(engine.scene(), "ball", {0.3f, 4.0f, -0.2f});
        ball.setVelocity({0.5f, 0.0f, 0.2f});
        engine.run(4.0);
        return std::pair{ball.position(), ball.velocity()};
    };
    const auto [p, v] = settle();
    const auto [p2, v2] = settle();
    EXPECT_EQ(p, p2);
    EXPECT_EQ(v, v2);
    EXPECT_NEAR(p.y, 1.0f, 0.02f);  // resting on the top face at y = 0.5
    EXPECT_LT(std::fabs(v.y), 0.05f);
}

TEST(Physics, ForceModes) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one 0.02 s step for (2, 0, 0) on a 2 kg body
    };
    // Force and Impulse are divided by the mass, the other two are not; Force and Acceleration are
    // spread over the step. For 2 on 2 kg: 2 / 2 * 0.02 = 0.02, then 2 * 0.02 = 0.04, then 2 / 2 =
    // 1, then 2 unchanged.
    for (const Case c : {Case{ForceMode::Force, 0.02f}, Case{ForceMode::Acceleration, 0.04f},
                         Case{ForceMode::Impulse, 1.0f}, Case{ForceMode::VelocityChange, 2.0f}}) {
        Engine engine;
        engine.physics().setGravity({0.0f, 0.0f, 0.0f});
        Rigidbody& body = makeBall(engine.scene(), "body", {0.0f, 0.0f, 0.0f});
        body.setMass(2.0f);
        engine.step(kStep);
        body.addForce({2.0f, 0.0f, 0.0f}, c.mode);
        engine.step(kStep);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f) << int(c.mode);
        EXPECT_EQ(body.velocity().y, 0.0f);
        // A continuous force lasts one step only.
        engine.step(kStep);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f) << int(c.mode);
    }
    Engine engine;
    Rigidbody& turned = makeBall(engine.scene(), "turned", {0.0f, 0.0f, 0.0f});
    turned.setUseGravity(false);
    turned.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    turned.addRelativeForce({0.0f, 0.0f, 1.0f}, ForceMode::VelocityChange);  // local forward = world +x
    // Read without a step in between: the velocity change must show at once, and the turn just
    // made through the transform must already count when local is converted to world.
    EXPECT_NEAR(turned.velocity().x, 1.0f, 1e-5f);
}

TEST(Physics, GravityKinematicSwitchAndUseGravity) {
    Engine engine;
    engine.physics().setGravity({0.0f, 0.0f, -2.0f});
    Rigidbody& body = makeBall(engine.scene(), "body", {0.0f, 0.0f, 0.0f});
    engine.run(1.0);
    // One second at -2 units per second squared gives -2 along z. The y check shows that the
    // default direction of gravity no longer acts.
    EXPECT_NEAR(body.velocity().z, -2.0f, 1e-3f);
    EXPECT_NEAR(body.position().y, 0.0f, 1e-6f);

    // From here the body goes where code puts it. Gravity and the speed it had gained must not
    // move it, so its position is compared exactly.
    body.setIsKinematic(true);
    const glm::vec3 held = body.position();
    engine.run(1.0);
    EXPECT_EQ(body.position(), held);

    body.setIsKinematic(false);  // starts again from rest
    engine.step(kStep);
    // One step from rest gives -2 * 0.02 = -0.04. Had the old velocity survived the kinematic
    // spell, this would read about -2.04.
    EXPECT_NEAR(body.velocity().z, -0.04f, 1e-4f);

    body.setUseGravity(false);
    // Clears the speed gained so far, so any velocity found a second later could come only from
    // gravity still acting.
    body.setVelocity({0.0f, 0.0f, 0.0f});
    engine.run(1.0);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
}

TEST(Physics, KinematicBodyPushesDynamicOnes) {
    Engine engine;
    engine.physics().setGravity({0.0f, 0.0f, 0.0f});
    Object& pusher = makeBox(engine.scene(), "pusher", {-2.0f, 0.0f, 0.0f});
    pusher.addComponent<Rigidbody>().setIsKinematic(true);
    Rigidbody& ball = makeBall(engine.scene(), "ball", {0.0f, 0.0f, 0.0f});
    // The pusher advances 0.05 per step, from x = -2 to x = 0.5. Its half width and the ball's
    // radius add up to 1, so it reaches the ball at about x = -1, after 20 steps, and pushes it
    // for the other 30.
    for (int i = 0; i < 50; ++i) {
        pusher.transform().translate({0.05f, 0.0f, 0.0f}, Space::World);
        engine.step(kStep);
    }
    // Resting against the pusher's face the ball would be exactly 1 ahead; 0.9 leaves room for
    // slight penetration.
    EXPECT_GT(ball.position().x, pusher.transform().position().x + 0.9f);
}

TEST(Physics, NonFiniteInputIsRefusedAndTheWorldStaysSound) {
    Engine engine;
    makeBox(engine.scene(), "floor", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    Rigidbody& ball = makeBall(engine.scene(), "Ball", {0.0f, 3.0f, 0.0f});
    Rigidbody& other = makeBall(engine.scene(), "Other", {1.5f, 3.0f, 0.0f});
    engine.step(kStep);
    // Drops earlier warnings, so those found below belong to the bad input that follows.
    Log::instance().memory().clear();

    ball.addForce({NAN, 0.0f, 0.0f});
    EXPECT_TRUE(physics_test::warned({"\"Ball\"", "force", "nan"}));
    ball.addForce({0.0f, INFINITY, 0.0f}, ForceMode::Impulse);
    ball.setVelocity({0.0f, -INFINITY, 0.0f});
    EXPECT_TRUE(physics_test::warned({"\"Ball\"", "velocity", "inf"}));
    // No warning is matched for this call or for the infinite impulse; the ball's resting height
    // and finite velocity further down show whether they got through.
    ball.setAngularVelocity({NAN, NAN, NAN});
    ball.setPosition({0.0f, NAN, 0.0f});
    EXPECT_TRUE(physics_test::warned({"\"Ball\"", "position"}));
    ball.setMass(-1.0f);
    EXPECT_TRUE(physics_test::warned({"\"Ball\"", "mass"}));
    other.transform().setPosition({NAN, 0.0f, 0.0f});  // past the body, straight at the transform
    // The bad placement went to the transform, where the body's setters can't refuse it. It is
    // caught when the step brings transforms into the world, so the warning is looked for after
    // the step.
    engine.step(kStep);
    EXPECT_TRUE(physics_test::warned({"\"Other\"", "non-finite placement"}));
    EXPECT_NEAR(other.position().x, 1.5f, 1e-4f);  // its last good placement, written back

    engine.run(3.0);
    EXPECT_NEAR(ball.position().y, 1.0f, 0.02f);
    EXPECT_EQ(ball.mass(), 1.0f);
    EXPECT_TRUE(std::isfinite(ball.velocity().x));
    // The other body kept its last good placement in the world and went on from there.
    EXPECT_TRUE(std::isfinite(glm::length(other.getComponent<Rigidbody>()->velocity())));
    other.setPosition({1.5f, 3.0f, 0.0f});
    // At x = 1.5 the second ball is above the floor, which reaches to x = 2, and 1.5 away from the
    // first, so it too comes to rest at 0.5 + 0.5 = 1.
    engine.run(3.0);
    EXPECT_NEAR(other.position().y, 1.0f, 0.02f);
}

TEST(Physics, ALongFrameRunsNoMoreStepsThanTheCapAllows) {
    Engine engine;
    makeBall(engine.scene(), "ball", {0.0f, 0.0f, 0.0f});
    const std::uint64_t before = engine.physics().stepCount();
    engine.step(10.0f);
    // The conversion cuts off the fraction, so the small addition keeps a quotient such as
    // 4.99999, left by float rounding, from becoming 4 and not 5.
    const auto cap = std::uint64_t(engine.time().maximumDeltaTime / engine.time().fixedDeltaTime + 1e-4);
    EXPECT_EQ(engine.physics().stepCount() - before, cap);
}

TEST(Physics, BodiesAndCollidersLeaveTheWorldWithTheirObjects) {
    Engine engine;
    Rigidbody& ball = makeBall(engine.scene(), "ball", {0.0f, 5.0f, 0.0f});
    Object& floor = makeBox(engine.scene(), "floor", {0.0f, 0.0f, 0.0f});
    engine.run(0.5);
    EXPECT_EQ(engine.physics().colliderCount(), 2u);
    ball.destroy();  // the body alone: its collider turns static where it is
    engine.step(kStep);
    // Looked up by name, because the ball variable refers to the component that was just
    // destroyed, while its object lives on.
    const glm::vec3 p = engine.scene().find("ball")->transform().position();
    engine.run(0.5);
    EXPECT_EQ(engine.scene().find("ball")->transform().position(), p);
    RaycastHit hit;
    EXPECT_TRUE(raycast(Ray{{0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, hit));
    // The ray comes from above and meets the ball before the floor, which shows that the collider
    // outlived its body and can still be queried.
    EXPECT_EQ(hit.collider->object().name(), "ball");
    floor.destroy();
    engine.step(kStep);
    EXPECT_EQ(engine.physics().colliderCount(), 1u);
}

TEST(Physics, ABodyAsleepOnAColliderFallsWhenTheColliderIsSwitchedOff) {
    Engine engine;
    Object& shelf = makeBox(engine.scene(), "shelf", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    makeBox(engine.scene(), "floor", {0.0f, -5.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    Rigidbody& ball = makeBall(engine.scene(), "ball", {0.0f, 1.0f, 0.0f});
    engine.run(5.0);
    // Needed for the test to mean anything: a ball still awake would fall without being woken. A
    // sleeping body is left out of the simulation, so removing its support has to wake it.
    ASSERT_TRUE(ball.isSleeping());
    shelf.getComponent<Collider>()->setEnabled(false);
    engine.run(3.0);
    // The lower floor's top is at y = -4.5, and the ball's radius puts its centre at -4.
    EXPECT_NEAR(ball.position().y, -4.0f, 0.02f);
}
