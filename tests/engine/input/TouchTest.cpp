/*
 * Plays touches against a small scene to test the path from finger to selection, click and drag. A
 * test queues presses, moves and lifts, and the next engine.step applies them; the selector then
 * leaves a new press to a button under it, or else gives it to the nearest selectable box in the
 * line of sight. Handlers write what happened into one shared events list, so the order of
 * selections and clicks can be checked, and take empties that list between checks.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/input/DragTranslate.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/input/TouchInput.h"

using namespace engine;
using physics_test::makeBox;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A camera above and behind a row of boxes, looking down at them; a screen
// canvas with one button over the box "Covered". Every selectable writes
// "name+finger" when selected and "name-" when deselected.
class TouchScene : public ::testing::Test {
protected:
    TouchScene() {
        // Earlier tests may have logged warnings; without this the search for a warning could find
        // an old one.
        Log::instance().memory().clear();
        Object& eye = engine.scene().createObject("Camera");
        eye.setTag("MainCamera");
        eye.transform().setPosition({0.0f, 6.0f, -8.0f});
        eye.transform().lookAt({0.0f, 0.0f, 0.0f});
        camera = &eye.addComponent<Camera>();
        selector = &engine.scene().createObject("Selector").addComponent<Selector>();

        a = &selectableBox("A", {-2.0f, 0.0f, 0.0f});
        b = &selectableBox("B", {0.0f, 0.0f, 0.0f});
        d = &selectableBox("D", {2.0f, 0.0f, 0.0f});
        covered = &selectableBox("Covered", {0.0f, 0.0f, 3.0f});

        Object& canvasObject = engine.scene().createObject("Canvas");
        canvasObject.addComponent<Canvas>();
        Object& buttonObject = engine.scene().createObject("Button", &canvasObject);
        auto& rect = buttonObject.addComponent<RectTransform>();
        rect.setAnchor({0.0f, 0.0f});
        // Needs the camera set up above. The button is centred on the box's pixel position and
        // reaches 30 pixels to each side.
        rect.setAnchoredPosition(screenOf(*covered));
        rect.setSizeDelta({60.0f, 60.0f});
        button = &buttonObject.addComponent<Button>();
        clicks = button->clicked.subscribe([this] { events.push_back("click"); });
    }

    Selectable& selectableBox(const std::string& name, const glm::vec3& at) {
        return watch(makeBox(engine.scene(), name, at).addComponent<Selectable>());
    }

    Selectable& watch(Selectable& s) {
        const std::string name = s.object().name();
        subscriptions.push_back(
            s.selected.subscribe([this, name](const Finger& f) { events.push_back(name + "+" + std::to_string(f.id)); }));
        subscriptions.push_back(s.deselected.subscribe([this, name] { events.push_back(name + "-"); }));
        return s;
    }

    glm::vec2 screenOf(const Component& c) const { return glm::vec2(camera->worldToScreen(c.transform().position())); }

    // Each input call queues its event and runs the frame that applies it.
    void down(int id, glm::vec2 at) {
        engine.touch().fingerDown(id, at);
        engine.step(kFrame);
    }
    void move(int id, glm::vec2 to) {
        engine.touch().fingerMove(id, to);
        engine.step(kFrame);
    }
    void up(int id) {
        engine.touch().fingerUp(id);
        engine.step(kFrame);
    }
    void tap(int id, glm::vec2 at) {
        // Both events wait in the queue for one step, so press and lift are handled in the same
        // frame.
        engine.touch().fingerDown(id, at);
        engine.touch().fingerUp(id);
        engine.step(kFrame);
    }
    // Returns the lines since the last call and leaves the list empty, so each check sees just its
    // own events.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    // Declared before the subscriptions: members are destroyed in reverse order, so the
    // subscriptions go before the engine and the objects they listen to.
    Engine engine;
    Camera* camera = nullptr;
    Selector* selector = nullptr;
    Selectable* a = nullptr;
    Selectable* b = nullptr;
    Selectable* d = nullptr;
    Selectable* covered = nullptr;
    Button* button = nullptr;
    std::vector<std::string> events;
    std::vector<Subscription> subscriptions;
    Subscription clicks;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(TouchScene, TheSceneIsInViewAndPicksWhatLiesUnderAFinger) {
    for (const Selectable* s : {a, b, d, covered}) {
        const glm::vec3 p = camera->worldToScreen(s->transform().position());
        EXPECT_GT(p.z, 0.0f);
        EXPECT_TRUE(p.x > 0 && p.x < Screen::width() && p.y > 0 && p.y < Screen::height()) << s->object().name();
        EXPECT_EQ(selector->pick(glm::vec2(p)), s) << s->object().name();
    }
    EXPECT_EQ(selector->pick({5.0f, 5.0f}), nullptr);  // the sky
    // The button covers only the box behind B.
    EXPECT_GT(glm::distance(screenOf(*covered), screenOf(*b)), 60.0f);
}

TEST_F(TouchScene, ATapIsAShortPressThatBarelyMoved) {
    std::vector<bool> taps;
    auto watchUp = engine.touch().fingerWentUp.subscribe([&](const Finger& f) { taps.push_back(f.tap); });
    struct Case {
        int heldFrames;
        std::vector<glm::vec2> path;  // moves, one a frame, relative to the start
        bool tap;
        const char* what;
    };
    const float far = 2.0f * TouchInput::tapDistance();
    const float near = 0.5f * TouchInput::tapDistance();
    const Case cases[] = {
        {0, {}, true, "down and up in one frame"},
        {6, {{near, 0}}, true, "short, barely moved"},
        {20, {}, false, "held too long"},
        {6, {{far, 0}}, false, "moved too far"},
        {6, {{far, far}, {0, 0}}, false, "moved away and back"},
    };
    const glm::vec2 start{360, 200};
    for (const Case& c : cases) {
        taps.clear();
        engine.touch().fingerDown(7, start);
        // With 0 held frames the loop is skipped and up runs the only step, with press and lift
        // together. At 60 frames a second, 6 frames are 0.1 s and 20 are 0.33 s.
        for (int i = 0; i < c.heldFrames; ++i) {
            if (i < int(c.path.size())) engine.touch().fingerMove(7, start + c.path[i]);
            engine.step(kFrame);
        }
        up(7);
        ASSERT_EQ(taps.size(), 1u) << c.what;
        // The last case ends where it began and still is no tap: having been too far away once is
        // enough.
        EXPECT_EQ(taps[0], c.tap) << c.what;
        EXPECT_EQ(engine.touch().finger(7), nullptr) << c.what;
    }
}

TEST_F(TouchScene, FingersAgeTrackTheirMovesAndRefuseNonFinitePositions) {
    down(1, {100, 100});
    move(1, {110, 95});
    const Finger* f = engine.touch().finger(1);
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->age, kFrame);
    EXPECT_EQ(f->screenDelta(), glm::vec2(10, -5));
    EXPECT_EQ(f->startScreenPosition, glm::vec2(100, 100));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad coordinate drops the whole move: the good y of 3 is not taken either.
    move(1, {nan, 3});
    EXPECT_EQ(engine.touch().finger(1)->screenPosition, glm::vec2(110, 95));
    down(2, {std::numeric_limits<float>::infinity(), 3});
    EXPECT_EQ(engine.touch().finger(2), nullptr);
    EXPECT_TRUE(physics_test::warned({"touch", "finger 2", "non-finite"}));
}

TEST_F(TouchScene, ALiftDeselectsUnlessTheSelectableKeepsItsSelection) {
    down(1, screenOf(*a));
    EXPECT_EQ(take(), (Lines{"A+1"}));
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(a->fingerId(), 1);
    // Selection is decided at the press: sliding off A neither drops it nor selects B.
    move(1, screenOf(*b));
    EXPECT_EQ(take(), Lines{});
    up(1);
    EXPECT_EQ(take(), (Lines{"A-"}));
    EXPECT_FALSE(a->isSelected());

    // Kept selections: a second one is selected while the first still is.
    a->deselectOnUp = false;
    b->deselectOnUp = false;
    tap(1, screenOf(*a));
    bool aHeldWhenBCame = false;
    // Read inside the handler, because the state after the tap could not show what held at the
    // moment B was selected.
    auto check = b->selected.subscribe([&](const Finger&) { aHeldWhenBCame = a->isSelected(); });
    tap(1, screenOf(*b));
    EXPECT_EQ(take(), (Lines{"A+1", "B+1"}));
    EXPECT_TRUE(aHeldWhenBCame);
    EXPECT_TRUE(a->isSelected() && b->isSelected());
    a->deselect();
    a->deselect();
    EXPECT_EQ(take(), (Lines{"A-"}));
}

TEST_F(TouchScene, TwoDownsOfOneFingerBeforeAFrameAreOneFingerAndOneDown) {
    int downs = 0;
    auto watchDown = engine.touch().fingerWentDown.subscribe([&](const Finger&) { ++downs; });
    engine.touch().fingerDown(1, screenOf(*a));
    // The second press of a finger already down is dropped, position included; the finger stays
    // over A and one lift ends it.
    engine.touch().fingerDown(1, screenOf(*d));
    engine.step(kFrame);
    EXPECT_EQ(downs, 1);
    ASSERT_EQ(engine.touch().fingers().size(), 1u);
    EXPECT_EQ(engine.touch().fingers()[0].screenPosition, screenOf(*a));
    EXPECT_EQ(take(), (Lines{"A+1"}));
    up(1);
    EXPECT_EQ(take(), (Lines{"A-"}));
    EXPECT_TRUE(engine.touch().fingers().empty());
}

TEST_F(TouchScene, TwoFingersHoldTwoSelectionsAndEachLiftReleasesItsOwn) {
    down(1, screenOf(*a));
    down(2, screenOf(*d));
    EXPECT_EQ(take(), (Lines{"A+1", "D+2"}));
    up(1);
    EXPECT_EQ(take(), (Lines{"A-"}));
    EXPECT_TRUE(d->isSelected());
    up(2);
    EXPECT_EQ(take(), (Lines{"D-"}));

    // A second finger on the same selectable takes it over: the first lift keeps it.
    down(1, screenOf(*b));
    // B changes hands without being deselected in between, so finger 1 is no longer its owner and
    // its lift is ignored.
    down(2, screenOf(*b));
    up(1);
    EXPECT_TRUE(b->isSelected());
    EXPECT_EQ(b->fingerId(), 2);
    up(2);
    EXPECT_EQ(take(), (Lines{"B+1", "B+2", "B-"}));
}

TEST_F(TouchScene, DisablingASelectedOneDeselectsItOnceAndADisabledOneIsNotPicked) {
    struct Case {
        const char* what;
        void (*off)(Selectable&);
        void (*on)(Selectable&);
    };
    const Case cases[] = {
        {"component", [](Selectable& s) { s.setEnabled(false); }, [](Selectable& s) { s.setEnabled(true); }},
        {"object", [](Selectable& s) { s.object().setActive(false); }, [](Selectable& s) { s.object().setActive(true); }},
    };
    for (const Case& c : cases) {
        a->deselectOnUp = true;
        down(1, screenOf(*a));
        // No step follows: the deselect has to come from the switching off itself.
        c.off(*a);
        EXPECT_EQ(take(), (Lines{"A+1", "A-"})) << c.what;
        EXPECT_FALSE(a->isSelected());
        up(1);
        tap(1, screenOf(*a));
        // Covers two things at once: the late lift of the old press adds no second A-, and the tap
        // finds nothing to select.
        EXPECT_EQ(take(), Lines{}) << c.what;
        c.on(*a);
        tap(1, screenOf(*a));
        EXPECT_EQ(take(), (Lines{"A+1", "A-"})) << c.what;
    }
}

TEST_F(TouchScene, AButtonOverASelectableTakesTheFingerAndClicksOnlyWhenLiftedOverIt) {
    const glm::vec2 onButton = screenOf(*covered);
    ASSERT_TRUE(button->hitTest(onButton));
    ASSERT_EQ(selector->pick(onButton), covered);  // the box is really there

    down(1, onButton);
    // The button keeps the press from the box behind it, and clicks at the lift, not at the press.
    EXPECT_EQ(take(), Lines{});
    EXPECT_FALSE(covered->isSelected());
    up(1);
    EXPECT_EQ(take(), (Lines{"click"}));

    down(1, onButton);
    move(1, screenOf(*a));
    up(1);
    EXPECT_EQ(take(), Lines{}) << "lifted away from the button";

    down(1, screenOf(*b));
    move(1, onButton);
    up(1);
    EXPECT_EQ(take(), (Lines{"B+1", "B-"})) << "slid onto the button";

    // Another finger lifting over the button does not click the press it does not own.
    down(1, onButton);
    down(2, screenOf(*a));
    // Finger 1 owns the button's press and leaves it for D, while finger 2 owns A and lifts over
    // the button. Neither finger both pressed and lifted there, so the list shows A alone.
    move(1, screenOf(*d));
    move(2, onButton);
    up(2);
    up(1);
    EXPECT_EQ(take(), (Lines{"A+2", "A-"}));
}

TEST_F(TouchScene, AChildsColliderSelectsTheNearestEnabledSelectableAbove) {
    Object& parent = engine.scene().createObject("Parent");
    watch(parent.addComponent<Selectable>());
    // The parent has no collider of its own; the hit lands on the child's box and the search for a
    // selectable goes up from there.
    Object& child = makeBox(engine.scene(), "Child", {0.0f, 0.0f, -3.0f});
    child.transform().setParent(&parent.transform());
    Selectable& childSelectable = watch(child.addComponent<Selectable>());
    const glm::vec2 at = screenOf(childSelectable);

    tap(1, at);
    EXPECT_EQ(take(), (Lines{"Child+1", "Child-"}));
    childSelectable.setEnabled(false);
    tap(1, at);
    EXPECT_EQ(take(), (Lines{"Parent+1", "Parent-"}));
}

TEST_F(TouchScene, ADisabledColliderIsSeenThrough) {
    // A box in front of B, between it and the camera.
    Selectable& front = watch(makeBox(engine.scene(), "Front", {0.0f, 1.5f, -2.0f}).addComponent<Selectable>());
    const glm::vec2 at = screenOf(*b);
    // The sight line from (0, 6, -8) to B at the origin passes height 6 * 2 / 8 = 1.5 at z = -2,
    // exactly through the centre of the front box.
    ASSERT_EQ(selector->pick(at), &front);
    // Front stays selectable; with its collider off, the pick goes on to B.
    front.getComponent<BoxCollider>()->setEnabled(false);
    tap(1, at);
    EXPECT_EQ(take(), (Lines{"B+1", "B-"}));
    front.getComponent<BoxCollider>()->setEnabled(true);
    tap(1, at);
    EXPECT_EQ(take(), (Lines{"Front+1", "Front-"}));
}

TEST_F(TouchScene, DragKeepsTheGrabbedPointUnderTheFingerAtItsDepth) {
    b->object().addComponent<DragTranslate>();
    const glm::vec3 before = camera->worldToScreen(b->transform().position());
    // The finger is at centre + (12, -9), so the centre must stay at finger + (-12, 9) in pixels
    // for the whole drag.
    const glm::vec2 grab = glm::vec2(before) + glm::vec2(12.0f, -9.0f);  // off centre, still on the box
    down(1, grab);
    ASSERT_TRUE(b->isSelected());
    // A failed ASSERT in here leaves just the lambda, and the test goes on. Depth is compared as
    // well, since a box sliding towards the camera could keep its pixel.
    auto follows = [&](const char* what) {
        const Finger* f = engine.touch().finger(1);
        ASSERT_NE(f, nullptr);
        const glm::vec3 now = camera->worldToScreen(b->transform().position());
        const glm::vec2 offset = glm::vec2(now) - f->screenPosition;
        EXPECT_NEAR(offset.x, -12.0f, 1.0f) << what;
        EXPECT_NEAR(offset.y, 9.0f, 1.0f) << what;
        EXPECT_NEAR(now.z, before.z, 1e-3f) << what;
    };
    follows("at the grab");
    EXPECT_NEAR(glm::distance(b->transform().position(), glm::vec3(0.0f)), 0.0f, 1e-4f) << "a press alone moves nothing";
    const glm::vec2 path[] = {{370, 700}, {200, 900}, {600, 400}, {40, 1200}};
    for (glm::vec2 p : path) {
        move(1, p);
        follows("dragging");
    }
    // Several moves inside one frame: the last one counts.
    engine.touch().fingerMove(1, {300, 300});
    engine.touch().fingerMove(1, {320, 900});
    engine.step(kFrame);
    follows("two moves in a frame");

    // Lifted: it stays. A new press re-grabs where it lands, even within one frame.
    up(1);
    const glm::vec3 dropped = b->transform().position();
    engine.step(kFrame);
    EXPECT_EQ(b->transform().position(), dropped);
    const glm::vec2 regrab = screenOf(*b) + glm::vec2(-10.0f, 6.0f);
    down(1, regrab);
    engine.touch().fingerUp(1);
    // The lift and the second press share a frame. The new grab is at centre + (-10 + 4, 6) = (-6,
    // 6), so after the move the centre must lie at finger + (6, -6); the old grab would give (10,
    // -6).
    engine.touch().fingerDown(1, regrab + glm::vec2(4.0f, 0.0f));
    engine.step(kFrame);
    ASSERT_TRUE(b->isSelected());
    EXPECT_NEAR(glm::distance(b->transform().position(), dropped), 0.0f, 1e-4f) << "no jump on a quick second press";
    move(1, {360, 1000});
    const glm::vec2 offset = screenOf(*b) - glm::vec2(360, 1000);
    EXPECT_NEAR(offset.x, 6.0f, 1.0f);
    EXPECT_NEAR(offset.y, -6.0f, 1.0f);
}

TEST_F(TouchScene, ASelectableDestroyedDuringAPressIsSafe) {
    b->object().addComponent<DragTranslate>();
    down(1, screenOf(*a));
    down(2, screenOf(*b));
    // Both fingers are still down. Destroying brings the deselects, so the lifts that follow have
    // no selection left to end.
    a->object().destroy();
    b->object().destroy();
    move(1, {100, 100});
    move(2, {100, 100});
    EXPECT_EQ(take(), (Lines{"A+1", "B+2", "A-", "B-"}));
    up(1);
    up(2);
    EXPECT_EQ(take(), Lines{});

    // Destroyed in its own select handler, lifted in the same frame.
    auto selfDestroy = d->selected.subscribe([&](const Finger&) { d->object().destroy(); });
    // The press is still being handled when the object is destroyed, and the lift waits in the
    // same frame: exactly one D- must come out, and none later when the object is freed.
    tap(3, screenOf(*d));
    EXPECT_EQ(take(), (Lines{"D+3", "D-"}));
    engine.step(kFrame);
    EXPECT_EQ(take(), Lines{});
}

TEST_F(TouchScene, AnObjectBeingDestroyedCannotBePicked) {
    const glm::vec2 at = screenOf(*a);
    a->object().destroy();  // gone at the end of the next frame
    // The press is applied in the frame that frees the box at its end, so the box still exists
    // while the pick runs.
    tap(1, at);
    EXPECT_EQ(take(), Lines{});
}

TEST_F(TouchScene, AClickHandlerMayDisableTheSelectorWhileOtherFingersHoldPresses) {
    auto disable = button->clicked.subscribe([&] { selector->setEnabled(false); });
    const glm::vec2 onButton = screenOf(*covered);
    engine.touch().fingerDown(2, onButton);
    // Finger 1 goes down between 2 and 3, so the press being clicked has others on both sides when
    // the handler disables the selector and they are all forgotten.
    engine.touch().fingerDown(1, onButton);
    engine.touch().fingerDown(3, onButton);
    engine.step(kFrame);
    up(1);
    EXPECT_EQ(take(), (Lines{"click"}));
    up(2);
    up(3);
    EXPECT_EQ(take(), Lines{}) << "the disabled selector forgot its presses";
    selector->setEnabled(true);
    tap(1, screenOf(*a));
    EXPECT_EQ(take(), (Lines{"A+1", "A-"}));
}

TEST_F(TouchScene, TheMainCameraIsTheFirstTaggedOneInTheSceneThatIsOn) {
    Object& second = engine.scene().createObject("Second");
    second.setTag("MainCamera");
    Camera& other = second.addComponent<Camera>();
    camera->setEnabled(false);
    EXPECT_EQ(Camera::main(), &other);
    camera->setEnabled(true);  // enabled last, still first in the scene
    EXPECT_EQ(Camera::main(), camera);
    // No step here: a camera on a destroyed object stops counting at once, though the object
    // itself lives to the frame's end.
    camera->object().destroy();
    EXPECT_EQ(Camera::main(), &other);
    other.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
