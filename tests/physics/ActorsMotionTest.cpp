/*
 * Runs lifts, buttons, ledges and small motion components in a simulated scene and checks where
 * things stand after set times. Time moves only through step() and run(), so the run() calls in a
 * test add up, and a position is checked against the total so far. The first group covers actors,
 * which are set off by Activate or start by themselves when Auto is set. The second covers
 * components that follow the clock or act once when they start.
 */
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "physics/ActorList.h"
#include "physics/AnimatorState.h"
#include "physics/ColorByTimeSpeed.h"
#include "physics/DUpdatePosition.h"
#include "physics/Ledge.h"
#include "physics/Lift.h"
#include "physics/LiftButton.h"
#include "physics/MoveUpDown.h"
#include "physics/Movement.h"
#include "physics/PhysicsFixture.h"
#include "physics/RandomAudio.h"
#include "physics/Rotator.h"

namespace {

class ActorTests : public PhysicsTest {
protected:
    // The lift rests at y = 1, which is the height the tests expect it to come back to.
    Lift& lift(bool automatic) {
        auto& l = object("Lift", {0.0f, 1.0f, 0.0f}).addComponent<Lift>();
        l.Auto = automatic;
        return l;
    }
    // The part that sinks is a child called "Body", resting at a local height of 0.5; tests look
    // it up by that name. The target may be null.
    LiftButton& button(Actor* target) {
        engine::Object& o = box("Button", {5.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
        engine::Object& body = engine.scene().createObject("Body", &o);
        body.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
        auto& b = o.addComponent<LiftButton>();
        b.Target = target;
        return b;
    }
    static float y(const engine::Component& c) { return c.transform().position().y; }
};

TEST_F(ActorTests, AButtonRaisesANonAutomaticLiftAndItCanBeRaisedAgainAfter) {
    Lift& l = lift(false);
    LiftButton& b = button(&l);
    // A step without a press shows that the lift does not start by itself.
    step();
    EXPECT_FALSE(l.Activated());
    b.Activate();
    run(2.0f);
    EXPECT_NEAR(y(l), 3.0f, 1e-3f);  // risen 2 in 2 s
    run(2.0f);
    EXPECT_NEAR(y(l), 1.0f, 1e-3f);  // and back in 2 s
    EXPECT_FALSE(l.Activated());
    l.Activate(2);
    run(1.0f);
    // One second is half of the rise. The bound is loose, so the test does not depend on how the
    // speed is spread over the ride.
    EXPECT_GT(y(l), 1.5f);
}

TEST_F(ActorTests, ASecondActivationOfAMovingLiftIsIgnored) {
    Lift& l = lift(false);
    step();
    l.Activate(2);
    run(1.0f);
    // A second ride would need tweens of its own, so an unchanged count shows that the call
    // started nothing.
    const std::size_t moving = engine.tweens().activeCount();
    l.Activate(2);  // halfway up: the ride already under way goes on unchanged
    EXPECT_EQ(engine.tweens().activeCount(), moving);
    run(1.0f);
    EXPECT_NEAR(y(l), 3.0f, 1e-3f);
    run(2.0f);
    EXPECT_NEAR(y(l), 1.0f, 1e-3f);
    EXPECT_FALSE(l.Activated());
    // The ride up and down is over after 4 s. A ride that had been queued would show itself in
    // this extra second.
    run(1.0f);
    EXPECT_NEAR(y(l), 1.0f, 1e-3f) << "no second ride was queued";
}

TEST_F(ActorTests, AButtonIgnoresPressesUntilItReArmsAfterThreePointSixSeconds) {
    int activations = 0;
    struct Counter : Actor {
        int* n = nullptr;
        void Activate(int) override { ++*n; }
    };
    auto& counter = object("Counter").addComponent<Counter>();
    counter.n = &activations;
    LiftButton& b = button(&counter);
    engine::Object& body = *engine.scene().find("Body");
    b.Activate();
    run(0.3f);
    // The body sinks 0.3 in the first 0.3 s, from 0.5 to 0.2.
    EXPECT_NEAR(body.transform().localPosition().y, 0.5f - 0.3f, 1e-3f);
    run(3.0f);  // 3.3 s in: still down or rising
    b.Activate();
    EXPECT_EQ(activations, 1);
    run(0.4f);  // 3.7 s: up again and armed
    EXPECT_FALSE(b.Pressed());
    EXPECT_NEAR(body.transform().localPosition().y, 0.5f, 1e-3f);
    b.Activate();
    EXPECT_EQ(activations, 2);
}

// With no target the press must not take hold at all: the button is not marked as pressed and the
// body stays at its resting height.
TEST_F(ActorTests, AButtonWithoutTargetNeitherMovesNorLocks) {
    LiftButton& b = button(nullptr);
    b.Activate();
    run(0.5f);
    EXPECT_FALSE(b.Pressed());
    EXPECT_NEAR(engine.scene().find("Body")->transform().localPosition().y, 0.5f, 1e-6f);
}

TEST_F(ActorTests, AnAutomaticLedgeStartsAfterItsPauseAndNeverStops) {
    auto& ledge = object("Ledge").addComponent<Ledge>();
    ledge.Move = {4.0f, 0.0f, 0.0f};
    ledge.PauseBegin = 1.0f;
    // Just short of the pause of 1 s, so the ledge must not have moved yet.
    run(0.98f);
    EXPECT_NEAR(ledge.transform().position().x, 0.0f, 1e-4f);
    run(2.0f);  // the trip out: 2 s
    // 0.98 + 2 = 2.98 s, a touch before the trip ends at 3 s, which is why the tolerance is wider
    // here.
    EXPECT_NEAR(ledge.transform().position().x, 4.0f, 1e-2f);
    // Long enough for many trips back and forth; a ledge that stopped after one round would no
    // longer be activated.
    run(60.0f);
    EXPECT_TRUE(ledge.Activated());
}

TEST_F(ActorTests, AnActorListCollectsItsChildrenWithoutStartingThem) {
    engine::Object& root = object("List");
    auto& list = root.addComponent<ActorList>();
    list.Auto = true;
    engine::Object& child = engine.scene().createObject("ChildLift", &root);
    auto& childLift = child.addComponent<Lift>();
    childLift.Auto = false;
    step();
    // The list is an actor too and sits on the root it searches, so it finds itself. Activate has
    // to cope with that and not call itself without end.
    EXPECT_EQ(list.Actors.size(), 2u);  // itself and the lift
    EXPECT_FALSE(childLift.Activated());
    list.Activate(2);
    EXPECT_TRUE(childLift.Activated());
    list.Activate(2);  // once per scene
    EXPECT_TRUE(list.Activated());
}

TEST_F(ActorTests, ARotatorTurnsAboutTheWorldAxes) {
    auto& r = object("Rotator").addComponent<Rotator>();
    r.Rotate = {0.0f, 90.0f, 0.0f};
    run(3.0f);  // pause 1 s, turn 2 s
    // A quarter turn about y takes forward from +z to +x. For unit vectors a dot product of 1
    // means that they point the same way.
    EXPECT_NEAR(glm::dot(r.transform().forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-3f);
}

class MotionTests : public PhysicsTest {};

// Two components share one transform: the drift moves x and the bobbing sets y. Neither may
// overwrite the other's axis, so x must reach 1 + 1 = 2 after a second while y follows the sine
// around its starting height of 2.
TEST_F(MotionTests, BobbingFollowsTheDriftAndSetsTheHeight) {
    engine::Object& o = object("Cloud", {1.0f, 2.0f, 3.0f});
    o.addComponent<Movement>().movementVector = {1.0f, 0.0f, 0.0f};
    auto& bob = o.addComponent<MoveUpDown>();
    bob.Speed = 2.0f;
    bob.Height = 0.5f;
    run(1.0f);
    const glm::vec3 at = o.transform().position();
    EXPECT_NEAR(at.x, 2.0f, 0.03f);
    EXPECT_NEAR(at.z, 3.0f, 1e-5f);
    // The tolerance of 0.03 leaves room for about one frame between the time used for the motion
    // and the time read here.
    EXPECT_NEAR(at.y, 2.0f + std::sin(float(engine.time().time + kFrame) * 2.0f) * 0.5f, 0.03f);
}

TEST_F(MotionTests, DraggedTargetKeepsItsOffset) {
    engine::Object& leader = object("Leader", {5.0f, 0.0f, 0.0f});
    engine::Object& target = object("Target", {5.0f, 2.0f, 0.0f});
    engine::Object& plain = object("Plain", {9.0f, 9.0f, 9.0f});
    {
        // The fields are filled in before the scope closes, and the leader moves only afterwards.
        // The offset therefore comes from the starting places: (5, 2, 0) - (5, 0, 0) = (0, 2, 0).
        engine::Engine::ConstructionScope scope(engine);
        auto& withOffset = leader.addComponent<DUpdatePosition>();
        withOffset.Target = &target;
        withOffset.UseOffset = true;
        leader.addComponent<DUpdatePosition>().Target = &plain;  // no offset: sits on the leader
    }
    leader.transform().setPosition({7.0f, 1.0f, 1.0f});
    step();
    // The leader's new place plus the offset: (7, 1, 1) + (0, 2, 0) = (7, 3, 1).
    EXPECT_EQ(target.transform().position(), glm::vec3(7.0f, 3.0f, 1.0f));
    EXPECT_EQ(plain.transform().position(), glm::vec3(7.0f, 1.0f, 1.0f));
}

TEST_F(MotionTests, LampShowsActiveAtSpeedOneAndStoppedBelow) {
    auto active = std::make_shared<engine::Material>("Active");
    auto stopped = std::make_shared<engine::Material>("Stopped");
    engine::Object& lamp = object("Lamp");
    auto& renderer = lamp.addComponent<engine::MeshRenderer>();
    auto& colour = lamp.addComponent<ColorByTimeSpeed>();
    colour.Active = active;
    colour.Stopped = stopped;
    // 0.99 and 1 lie on either side of the switch, and 2 shows that a faster world still counts as
    // active. Speed is static, so each value stays until the next one is set.
    for (float speed : {1.0f, 0.99f, 0.0f, 2.0f}) {
        GameWorld::Speed = speed;
        step();
        EXPECT_EQ(renderer.sharedMaterial(), speed < 1.0f ? stopped : active) << speed;
    }
}

// With a single clip the random choice has one possible result, so the test can name it.
TEST_F(MotionTests, RandomAudioPlaysItsOnlyClipAndLeavesObjectsWithoutASourceAlone) {
    auto clip = std::make_shared<engine::AudioClip>(engine::AudioClip::fromSynth("Only", {}));
    engine::Object& o = object("Bird");
    auto& source = o.addComponent<engine::AudioSource>();
    {
        engine::Engine::ConstructionScope scope(engine);
        o.addComponent<RandomAudio>().Sources = {clip};
    }
    // No step has run yet: the clip is already chosen and playing once the scope has closed.
    EXPECT_EQ(source.clip(), clip);
    EXPECT_TRUE(source.isPlaying());
    engine::Object& silent = object("Silent");
    {
        engine::Engine::ConstructionScope scope(engine);
        silent.addComponent<RandomAudio>().Sources = {clip};
    }
    // The component must not add a source of its own when the object has none.
    EXPECT_EQ(silent.getComponent<engine::AudioSource>(), nullptr);
}

TEST_F(MotionTests, AnimatorStateCrossFadesWhenItStarts) {
    engine::Object& o = object("Walker");
    auto& animator = o.addComponent<engine::Animator>();
    o.addComponent<AnimatorState>().State = "Walk";
    object("Statue").addComponent<AnimatorState>().State = "Walk";  // no animator: nothing happens
    // The fade is asked for when the component starts, so one step is enough to see the new state
    // and its fade length of half a second.
    step();
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_FLOAT_EQ(animator.transitionLength(), 0.5f);
}

}  // namespace
