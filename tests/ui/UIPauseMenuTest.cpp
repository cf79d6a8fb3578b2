#include "core/GameModes.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Selector.h"
#include "engine/ui/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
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
        GameBase::StartGame();
        run(1.2f);
    }
    void back() {
        engine::Input::setBackPressed(true);
        engine.step(kFrame);
        engine::Input::setBackPressed(false);
    }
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
    GameBase::EndGame(false, 0);
    engine.step(kFrame);
    EXPECT_EQ(findButton(engine, "Pause"), nullptr);
}

TEST_F(PauseMenuTest, PauseStopsTheClockTweensAndPlayTimerAndResumeGoesOn) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Back key" : "buttons");
        playing();
        UICanvas& canvas = *UICanvas::_instance.get();
        float tweened = 0.0f;
        engine.tweens().value(0.0f, 1.0f, 2.0f, [&](float v) { tweened = v; });
        run(0.5f);
        if (byKey) back();
        else ASSERT_TRUE(tap(engine, "Pause"));
        const double clock = engine.time().time;
        const float seconds = canvas.Seconds;
        const float tweenAt = tweened;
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
        engine.time().paused = false;
        run(0.5f);
        EXPECT_EQ(engine.time().time, clock);

        if (byKey) back();
        else ASSERT_TRUE(tap(engine, "Resume"));
        EXPECT_FALSE(menu().Paused());
        EXPECT_FALSE(engine.time().playerPaused);
        run(0.5f);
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
    const glm::vec2 at = engine::Camera::main()->worldToScreen(rest, engine::Screen::size());
    engine.touch().fingerDown(0, at);
    engine.step(kFrame);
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
    EXPECT_FALSE(engine.time().playerPaused);
    EXPECT_FALSE(GameBase::LevelStarted());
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
    back();
    engine.step(kFrame);
    EXPECT_EQ(engine.activeSceneName(), kModesScene);
}

TEST_F(PauseMenuTest, AHomeCornerLeavesAnySceneForTheModes) {
    RegisterGameScenes(engine);
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Back key" : "Home button");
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
