/*
 * Plays crop levels and works the pause menu through its buttons and the Back key. A level is
 * loaded, started and run for a while; then the tests pause it and check that time, tweens and
 * touches stand still, and that each way out (resume, restart, home) leaves the engine in the
 * right state. Back acts on the topmost layer: it closes the settings first, then the pause, and
 * outside a level it leaves for the modes screen. The player's pause is a flag on the engine's
 * clock and not part of a scene, so it has to be cleared whenever the scene changes.
 */
#include "core/GameMode.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Selector.h"
#include "engine/ui/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHitTest.h"
#include "garden/CropMark.h"
#include "garden/Hand.h"
#include "support/CropFixture.h"
#include "support/UiTap.h"
#include "ui/UICanvas.h"
#include "ui/UIPauseMenu.h"

namespace {

using testsupport::findButton;
using testsupport::tap;

class PauseMenuTest : public CropTest {
protected:
    // A crop level being played (the menu has given way to the game panel).
    void playing(int level = 2) {
        loadCrop(level, 5);
        engine.step(kFrame);
        engine.step(kFrame);
        run(1.2f);  // the hand deals its pair
        // The start is called directly instead of by a touch, so no finger is left down on the
        // pair when a test begins.
        GameBase::StartGame();
        run(1.2f);
    }
    // One press is one frame long. If the flag stayed set, the next frame would see Back again and
    // could undo the pause it had just opened.
    void back() {
        engine::Input::setBackPressed(true);
        engine.step(kFrame);
        engine::Input::setBackPressed(false);
    }
    // Looked up on each call because loading a scene replaces the menu. The scene must contain
    // one, as the result is dereferenced unchecked.
    UIPauseMenu& menu() { return *engine.scene().findComponent<UIPauseMenu>(true); }
};

}  // namespace

TEST_F(PauseMenuTest, ThePauseButtonShowsOnlyDuringTheLevel) {
    loadCrop(2, 5);
    run(0.5f);
    EXPECT_EQ(findButton(engine, "Pause"), nullptr) << "the menu has its own ways out";
    GameBase::StartGame();
    engine.step(kFrame);
    EXPECT_NE(findButton(engine, "Pause"), nullptr);
    // The button is there just between start and end: before the level the menu stands in its
    // place, and after it there is nothing left to pause.
    GameBase::EndGame(false, 0);
    engine.step(kFrame);
    EXPECT_EQ(findButton(engine, "Pause"), nullptr);
}

TEST_F(PauseMenuTest, PauseStopsTheClockTweensAndPlayTimerAndResumeGoesOn) {
    // Declared outside the loop because the tween's callback writes to it by reference. The first
    // round's tween has run for about 1 s of its 2 s when the second round begins, so it has not
    // finished by then.
    float tweened = 0.0f;
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Back key" : "buttons");
        tweened = 0.0f;
        playing();
        // Fetched in each round, since playing() loads the scene again and the previous canvas
        // goes with it.
        UICanvas& canvas = *UICanvas::_instance.get();
        // Linked to the canvas, the tween ends with its scene.
        engine.tweens().value(0.0f, 1.0f, 2.0f, [&](float v) { tweened = v; },
                              engine::Handle<engine::Object>(&canvas.object()));
        run(0.5f);
        if (byKey) back();
        else ASSERT_TRUE(tap(engine, "Pause"));
        // Read after the pause has taken hold, so the values below can be compared for exact
        // equality.
        const double clock = engine.time().time;
        const float seconds = canvas.Seconds;
        const float tweenAt = tweened;
        // Both must have moved before the pause; a timer still at zero would pass the standstill
        // checks without showing anything.
        ASSERT_GT(seconds, 0.0f);
        ASSERT_GT(tweenAt, 0.0f);
        EXPECT_TRUE(menu().Paused());
        EXPECT_TRUE(engine.time().playerPaused);
        EXPECT_NE(findButton(engine, "Resume"), nullptr);
        EXPECT_EQ(findButton(engine, "Pause"), nullptr);
        run(3.0f);
        EXPECT_EQ(engine.time().time, clock);
        EXPECT_EQ(canvas.Seconds, seconds);
        EXPECT_EQ(tweened, tweenAt);

        // Coming back to the window does not end the player's pause.
        engine.time().paused = true;
        engine.step(kFrame);
        // The clock has two separate flags, one for the window and one for the player. Clearing
        // the first must leave the second set, so time still stands still.
        engine.time().paused = false;
        run(0.5f);
        EXPECT_EQ(engine.time().time, clock);

        if (byKey) back();
        else ASSERT_TRUE(tap(engine, "Resume"));
        EXPECT_FALSE(menu().Paused());
        EXPECT_FALSE(engine.time().playerPaused);
        run(0.5f);
        // Time goes on from where it stopped: the 3.5 s and more spent paused are not made up for.
        EXPECT_NEAR(engine.time().time, clock + 0.5, 1e-4);
        EXPECT_GT(canvas.Seconds, seconds);
        EXPECT_GT(tweened, tweenAt);
        EXPECT_NE(findButton(engine, "Pause"), nullptr);
    }
}

TEST_F(PauseMenuTest, WhilePausedATouchOnThePairDoesNotPickItUp) {
    playing();
    Hand* hand = engine.scene().findComponent<Hand>();
    ASSERT_NE(hand, nullptr);
    const glm::vec3 rest = hand->transform().position();
    ASSERT_TRUE(tap(engine, "Pause"));
    // The resting place is projected to screen pixels so that the finger comes down right on the
    // pair.
    const glm::vec2 at = engine::Camera::main()->worldToScreen(rest, engine::Screen::size());
    engine.touch().fingerDown(0, at);
    engine.step(kFrame);
    // Finger down, move and up each get a frame of their own, as in a real drag of 300 px. Without
    // the pause the pair could follow it.
    engine.touch().fingerMove(0, at - glm::vec2(0.0f, 300.0f));
    engine.step(kFrame);
    engine.touch().fingerUp(0);
    engine.step(kFrame);
    EXPECT_EQ(hand->transform().position(), rest);
    ASSERT_TRUE(tap(engine, "Resume"));
    EXPECT_TRUE(GameBase::LevelStarted());
}

TEST_F(PauseMenuTest, RestartGivesAFreshLevelAndHomeReachesTheModes) {
    playing(3);
    run(0.5f);
    ASSERT_TRUE(tap(engine, "Pause"));
    ASSERT_TRUE(tap(engine, "Restart"));
    engine.step(kFrame);
    EXPECT_EQ(engine.activeSceneName(), kCropScene);
    // Had the flag survived the reload, the new level would stand still from its first frame.
    EXPECT_FALSE(engine.time().playerPaused);
    EXPECT_FALSE(GameBase::LevelStarted());
    // A restart leads back to the menu and not straight into play, which is why StartGame is
    // called again below.
    EXPECT_EQ(UICanvas::_instance->Active(), UICanvas::_instance->Menu.get());
    EXPECT_EQ(GameOptions::Level(), 3);

    GameBase::StartGame();
    run(0.1f);
    ASSERT_TRUE(tap(engine, "Pause"));
    ASSERT_TRUE(tap(engine, "Home"));
    engine.step(kFrame);
    EXPECT_EQ(engine.activeSceneName(), kModesScene);
    EXPECT_FALSE(engine.time().playerPaused);
    EXPECT_EQ(GameOptions::Level(), 3);
}

TEST_F(PauseMenuTest, BackOutsideALevelGoesHome) {
    loadCrop(1, 5);
    run(0.5f);
    // The level is loaded but not started, so there is nothing to pause and Back leaves at once.
    back();
    engine.step(kFrame);
    EXPECT_EQ(engine.activeSceneName(), kModesScene);
}

TEST_F(PauseMenuTest, AHomeCornerLeavesAnySceneForTheModes) {
    // Makes the modes scene known to the engine, as both ways out lead there.
    RegisterGameScenes(engine);
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Back key" : "Home button");
        // A bare scene with no crop level in it, to show that the corner menu works without one.
        // It is registered again under the same name in the second round.
        engine.registerScene("toy", [](engine::Scene& scene) {
            scene.createObject("Selector").addComponent<engine::Selector>();
            UIPauseMenu::Add(scene, {.Style = UIPauseMenu::Kind::Home});
        });
        engine.loadScene("toy");
        engine.step(kFrame);
        ASSERT_EQ(engine.activeSceneName(), "toy");
        EXPECT_EQ(findButton(engine, "Pause"), nullptr);
        if (byKey) back();
        else ASSERT_TRUE(tap(engine, "Home"));
        engine.step(kFrame);
        EXPECT_EQ(engine.activeSceneName(), kModesScene);
    }
}

TEST_F(PauseMenuTest, SettingsOpenFromTheMenuAndThePausePanelAndBackClosesThemFirst) {
    loadCrop(2, 5);
    run(1.2f);
    ASSERT_TRUE(tap(engine, "Settings"));
    EXPECT_TRUE(menu().SettingsOpen());
    EXPECT_FALSE(engine.time().playerPaused) << "the menu's settings do not pause a level not begun";
    engine::Button* modes = findButton(engine, "Modes");
    ASSERT_NE(modes, nullptr);
    // The position is kept so that the same point can be tested with the settings open and closed.
    // findButton still finds the button while it is covered; the hit test is what tells them
    // apart.
    const glm::vec2 modesAt = modes->getComponent<engine::RectTransform>()->screenRect().center();
    EXPECT_NE(engine::UIHitTest::topmostButton(engine, modesAt), modes) << "the settings' shade covers the menu";
    ASSERT_TRUE(tap(engine, "SettingsClose"));
    EXPECT_FALSE(menu().SettingsOpen());
    EXPECT_EQ(engine::UIHitTest::topmostButton(engine, modesAt), modes);

    GameBase::StartGame();
    run(1.0f);
    ASSERT_TRUE(tap(engine, "Pause"));
    ASSERT_TRUE(tap(engine, "Settings"));
    EXPECT_TRUE(menu().SettingsOpen());
    // Each press takes away one layer. The first closes the settings and leaves the pause
    // standing, the second ends the pause.
    back();
    EXPECT_FALSE(menu().SettingsOpen());
    EXPECT_TRUE(menu().Paused()) << "Back closes the settings, not the pause";
    back();
    EXPECT_FALSE(menu().Paused());
}

TEST_F(PauseMenuTest, TheSwitchesAreStoredAndTheirLabelsFollowEverywhere) {
    loadCrop(2, 5);
    run(1.2f);
    GameBase::StartGame();
    run(0.5f);
    ASSERT_TRUE(tap(engine, "Pause"));
    ASSERT_TRUE(tap(engine, "Settings"));
    // The value is read through a plain function pointer, so the lambdas in the rows must not
    // capture anything.
    struct Case {
        const char* button;
        const char* key;
        bool (*value)();
        const char* offLabel;
    };
    for (const Case c : {Case{"SettingsSound", "SoundDisabled", [] { return GameOptions::Sound(); }, "Sound: Off"},
                         Case{"SettingsVibrate", "VibrateDisabled", [] { return GameOptions::Vibrate(); }, "Vibrate: Off"},
                         Case{"SettingsShapes", "ShapesDisabled", [] { return GameOptions::Shapes(); }, "Shapes on crops: Off"}}) {
        SCOPED_TRACE(c.button);
        EXPECT_TRUE(c.value()) << "on by default";
        ASSERT_TRUE(tap(engine, c.button));
        EXPECT_FALSE(c.value());
        // The stored keys are the reverse of the options: 1 means switched off. The option reads
        // as on before the first tap.
        EXPECT_EQ(store.getInt(c.key), 1);
        EXPECT_EQ(findButton(engine, c.button)->object().getComponentInChildren<engine::Text>()->text(), c.offLabel);
    }
    // The pause panel's own switches show what the settings changed.
    ASSERT_TRUE(tap(engine, "SettingsClose"));
    // These buttons were not tapped; their labels must follow the option that was changed in the
    // settings.
    EXPECT_EQ(findButton(engine, "PauseSound")->object().getComponentInChildren<engine::Text>()->text(), "Sound: Off");
    EXPECT_EQ(findButton(engine, "PauseVibrate")->object().getComponentInChildren<engine::Text>()->text(), "Vibrate: Off");
}

TEST_F(PauseMenuTest, CropMarksFollowTheShapesSwitch) {
    loadCrop(2, 5);
    run(1.5f);
    // Counts marks whose renderer is really shown. A mark without a renderer adds nothing, and the
    // bool adds 0 or 1.
    auto marksShown = [&] {
        int shown = 0;
        for (CropMark* mark : engine.scene().findComponents<CropMark>()) {
            auto* r = mark->getComponent<engine::MeshRenderer>();
            shown += r && r->isActiveAndEnabled();
        }
        return shown;
    };
    EXPECT_GT(marksShown(), 0) << "the pair and the preview carry marks";
    GameOptions::Shapes(false);
    // One frame is all the marks get to notice the change; the option is set directly and nothing
    // tells them from here.
    engine.step(kFrame);
    EXPECT_EQ(marksShown(), 0);
    GameOptions::Shapes(true);
    engine.step(kFrame);
    EXPECT_GT(marksShown(), 0);
}
