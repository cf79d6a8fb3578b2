/*
 * Plays the crop scene from menu through play to the end panel and checks the panels, labels,
 * stored values and haptics along the way. The scene tests load a level with start(), move it on
 * with GameBase::StartGame and EndGame, and let run() pass the frames a fade needs. What EndGame
 * changes at once is checked before another frame is stepped, and what fades is checked after.
 * Timer formatting and praise pop-ups can also be tested on a bare canvas without the scene. A
 * reload replaces the canvas, so a reference taken before it must not be used afterwards.
 */
#include <array>
#include <set>
#include <string>

#include "engine/input/TouchInput.h"
#include "engine/scene/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "garden/UIGameScore.h"
#include "support/CropFixture.h"
#include "ui/UICanvas.h"
#include "ui/UIMenuControls.h"
#include "ui/UIPauseMenu.h"

namespace {

// The order matters as well as the words: the test of two overlapping pop-ups uses a predicted
// random draw as an index into this list. The draws there run from 0 to below 13, so a change in
// length must be carried over to them.
const std::array<std::string, 13> kPraise = {"Amazing!",     "Beautiful!", "Wonderful!", "Gorgeous!",   "Incredible!",
                                             "Sparkling!",   "Unbelievable!", "Brilliant!", "Fabulous!", "Impressive!",
                                             "Magnificent!", "Fantastic!", "Stunning!"};

class CanvasTest : public CropTest {
protected:
    // Follows the current instance on each call, so it gives the new canvas after a reload. There
    // must be one, as the pointer is not checked.
    UICanvas& canvas() { return *UICanvas::_instance.get(); }
    // Levels count from 0 while the label counts from 1, so start(3) shows "LEVEL 4". The fixed
    // seed 5 makes each load draw the same values.
    void start(int level, bool endless = false) {
        loadCrop(level, 5, endless);
        // A reload happens at the end of a frame; its components start in the next.
        engine.step(kFrame);
        engine.step(kFrame);
    }
    static float alpha(const UICanvas::Panel& p) { return p->alpha(); }
    // A finger tap on the middle of a button: down, one frame, up, one frame.
    void tap(const engine::Button& button) {
        const glm::vec2 at = button.getComponent<engine::RectTransform>()->screenRect().center();
        engine.touch().fingerDown(1, at);
        engine.step(kFrame);
        engine.touch().fingerUp(1);
        engine.step(kFrame);
    }

    // A canvas with nothing but its praise pop-up, away from every other draw.
    UICanvas& praiseOnly() {
        // Without the puzzle's own draws, a seed set by the test goes to the praise alone, and its
        // texts and hold times can be predicted.
        UICanvas* made = nullptr;
        {
            // The scope must stay open until Amazing is assigned and the text exists, so that the
            // canvas is created with its parts in place.
            engine::Engine::ConstructionScope scope(engine);
            engine::Object& root = engine.scene().createObject("Canvas");
            made = &root.addComponent<UICanvas>();
            engine::Object& amazing = engine.scene().createObject("Amazing", &root);
            made->Amazing = &amazing.addComponent<engine::CanvasGroup>();
            engine.scene().createObject("Praise", &amazing).addComponent<engine::Text>();
        }
        engine.step(kFrame);
        return *made;
    }
};

}  // namespace

// Samples each cross-fade at three moments. At 0.25 s the old panel is partly faded, by 0.55 s it
// is gone and the new one is still coming in, and by 1.05 s the new one is opaque. A change to the
// fade times must keep these samples inside their phases.
TEST_F(CanvasTest, PanelsCrossFadeFromMenuToGameToTheEndOfTheOutcome) {
    for (const bool success : {true, false}) {
        SCOPED_TRACE(success);
        start(3);
        UICanvas& c = canvas();
        EXPECT_EQ(c.Active(), c.Menu.get());
        EXPECT_TRUE(shown(c.Menu.get()));
        EXPECT_FALSE(shown(c.Game.get()));
        EXPECT_FALSE(shown(c.End.get()));
        EXPECT_TRUE(shown(c.Goal.get()));
        EXPECT_FALSE(shown(c.Scores.get()));
        EXPECT_EQ(c.Level->text(), "LEVEL 4");
        run(0.5f);
        EXPECT_FLOAT_EQ(alpha(c.Menu), 1.0f);

        GameBase::StartGame();
        // Once out of the menu's subtree, the goal is not hidden along with the menu, which the
        // check after the fade relies on.
        EXPECT_EQ(c.Goal->transform().parent(), c.Menu->transform().parent()) << "the goal display leaves the menu";
        run(0.25f);
        EXPECT_GT(alpha(c.Menu), 0.0f);
        EXPECT_LT(alpha(c.Menu), 1.0f);
        EXPECT_EQ(c.Active(), c.Menu.get()) << "the old panel is active until it has faded";
        run(0.3f);
        EXPECT_FALSE(shown(c.Menu.get()));
        EXPECT_TRUE(shown(c.Game.get()));
        EXPECT_EQ(c.Active(), c.Game.get());
        EXPECT_LT(alpha(c.Game), 1.0f);
        run(0.5f);
        EXPECT_FLOAT_EQ(alpha(c.Game), 1.0f);
        EXPECT_TRUE(shown(c.Goal.get()));

        GameBase::EndGame(success, 3);
        // The end of the level moves the goal under the game panel, so it disappears when that
        // panel is hidden.
        EXPECT_EQ(&c.Goal->transform().parent()->object(), &c.Game->object());
        run(0.55f);
        EXPECT_FALSE(shown(c.Game.get()));
        EXPECT_TRUE(shown(c.End.get()));
        run(0.5f);
        EXPECT_FLOAT_EQ(alpha(c.End), 1.0f);
        EXPECT_EQ(shown(c.Success.get()), success);
        EXPECT_EQ(shown(c.Fail.get()), !success);
        EXPECT_FALSE(shown(c.EndScore.get()));
    }
}

TEST_F(CanvasTest, EndlessRunShowsOnlyTheScoreAndRaisesTheBest) {
    struct Case {
        int best, score, bestAfter;
        bool success;
    };
    // A score of 42 raises a best of 10 whether or not the run counts as a success, a tie leaves
    // 42, and a higher best of 50 stays.
    const Case cases[] = {{10, 42, 42, false}, {10, 42, 42, true}, {42, 42, 42, false}, {50, 42, 50, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.best);
        start(2, true);
        UICanvas& c = canvas();
        EXPECT_FALSE(shown(c.Goal.get()));
        GameBase::StartGame();
        run(1.0f);
        EXPECT_TRUE(shown(c.Scores.get()));
        // The best is set only now, after the scene has loaded, so the score widget on the end
        // panel has to pick up a value changed during the run.
        GameOptions::BestScore(k.best);
        GameOptions::LevelScore(k.score);
        GameBase::EndGame(k.success, 0);
        // No frame has passed since EndGame, so the best must be raised within that call and not
        // when the panel appears.
        EXPECT_EQ(GameOptions::BestScore(), k.bestAfter);
        run(1.1f);
        EXPECT_TRUE(shown(c.EndScore.get()));
        EXPECT_FALSE(shown(c.Success.get()));
        EXPECT_FALSE(shown(c.Fail.get()));
        // The end panel's score widget, enabled only now, shows the raised best.
        const UIGameScore* final = c.EndScore->object().getComponentInChildren<UIGameScore>();
        ASSERT_NE(final, nullptr);
        EXPECT_EQ(final->Label->text(), "Score: " + std::to_string(k.score));
        EXPECT_EQ(final->Best->text(), "Best: " + std::to_string(k.bestAfter));
        EXPECT_TRUE(final->Best->object().activeSelf());
    }
}

TEST_F(CanvasTest, TimerReadsMinutesSecondsAndMilliseconds) {
    // Minutes do not carry into hours, so 3600.5 s reads 60:00:500. The two half-millisecond
    // inputs are 17/16 and 19/16, which a float holds exactly, so they are true ties: 1062.5 goes
    // down to 1062 and 1187.5 goes up to 1188.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:00:000"}, {75.25f, "01:15:250"}, {3600.5f, "60:00:500"}, {59.999f, "00:59:999"}, {61.0f, "01:01:000"},
        // Half milliseconds round to the even neighbour.
        {1.0625f, "00:01:062"}, {1.1875f, "00:01:188"},
        // Rounding up to a whole second stays in the three-digit field.
        {0.9996f, "00:00:999"},
    };
    UICanvas& c = praiseOnly();
    for (const auto& [seconds, text] : cases) {
        c.Seconds = seconds;
        EXPECT_EQ(c.GetTimer(), text) << seconds;
    }
}

TEST_F(CanvasTest, PlayClockRunsOnlyWhileTheLevelIsPlayed) {
    start(3);
    UICanvas& c = canvas();
    // A second spent in the menu must not count as playing time.
    run(1.0f);
    EXPECT_EQ(c.Seconds, 0.0f);
    GameBase::StartGame();
    run(1.0f);
    // The tolerance of one and a half frames allows for the clock starting or stopping one frame
    // off from the call.
    EXPECT_NEAR(c.Seconds, 1.0f, 1.5f * kFrame);
    EXPECT_EQ(c.Timer->text(), c.GetShownTimer());
    GameBase::EndGame(false, 0);
    // EndGame stops the clock at once, so the value read here must survive another second of
    // frames unchanged.
    const float atEnd = c.Seconds;
    run(1.0f);
    EXPECT_EQ(c.Seconds, atEnd);
}

TEST_F(CanvasTest, TimerLabelShowsWholeSecondsAndAsksForAFrameAtTheNext) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:00"}, {75.25f, "01:15"}, {3600.5f, "60:00"}, {59.999f, "00:59"}, {61.0f, "01:01"}};
    start(3);
    UICanvas& c = canvas();
    for (const auto& [seconds, text] : cases) {
        c.Seconds = seconds;
        EXPECT_EQ(c.GetShownTimer(), text) << seconds;
    }
    c.Seconds = 0.0f;
    GameBase::StartGame();
    // 2.3 s puts the clock well between two whole seconds, leaving about 0.7 s until the label has
    // to change.
    run(2.3f);
    // Between whole seconds the label stays as it is; the window may sleep
    // until the clock reaches the next one, and not past it.
    EXPECT_EQ(c.Timer->text(), "00:02");
    const double toNext = 3.0 - double(c.Seconds);
    // nextChange is a moment on the engine's clock, not a delay, so the current time is subtracted
    // before comparing it with the play clock's remainder.
    EXPECT_NEAR(engine.frameDemand().nextChange - engine.time().time, toNext, 1e-4);
    // run() rounds to whole frames, and the extra frame makes sure the clock gets past 3 s rather
    // than stopping just short of it.
    run(float(toNext) + kFrame);
    EXPECT_EQ(c.Timer->text(), "00:03");
}

TEST_F(CanvasTest, EveryPraiseTextCanBeDrawn) {
    UICanvas& c = praiseOnly();
    // With 13 texts and 300 even draws, the chance of missing one is below one in a billion, and
    // the fixed seed gives the same result on every run. Comparing whole sets also catches a text
    // that is not in the list.
    engine.random().setSeed(21);
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        c.ShowAmazing();
        seen.insert(c.AmazingText());
    }
    EXPECT_EQ(seen, std::set<std::string>(kPraise.begin(), kPraise.end()));
}

TEST_F(CanvasTest, SecondPraiseSetsANewTextAndTheFirstFadeOutStillHidesIt) {
    UICanvas& c = praiseOnly();
    // A seed whose two draws give different texts and a first hold that ends
    // before the second pop-up's own fade-out.
    for (std::uint64_t seed = 1; seed < 200; ++seed) {
        // A second generator with the same seed foretells what the canvas will draw: for each
        // pop-up first the text, then the hold time. Another draw in ShowAmazing, or a different
        // order, would break this prediction.
        engine::Random r(seed);
        const int first = r.range(0, 13);
        const float hold = r.range(1.0f, 2.0f);
        const int second = r.range(0, 13);
        const float secondHold = r.range(1.0f, 2.0f);
        // The second pop-up starts 0.3 s after the first, so this keeps its end at least 0.2 s
        // behind the first one's. With a first hold of 1.5 s, the second must be 1.4 s or longer.
        // Otherwise the final check could not tell which fade-out hid the text.
        if (first == second || 0.3f + secondHold < hold + 0.2f) continue;

        engine.random().setSeed(seed);
        c.ShowAmazing();
        EXPECT_EQ(c.AmazingText(), kPraise[std::size_t(first)]);
        run(0.3f);
        c.ShowAmazing();
        EXPECT_EQ(c.AmazingText(), kPraise[std::size_t(second)]);
        EXPECT_EQ(c.Amazing->alpha(), 0.0f) << "a new fade-in";
        run(0.5f);
        EXPECT_FLOAT_EQ(c.Amazing->alpha(), 1.0f);
        // The first pop-up is due to vanish at hold + 0.5 s, and 0.8 s have already passed. With a
        // hold of 1.5 s this runs 71 frames and stops one frame before the 2 s mark. The three
        // frames after it cross the mark with room for rounding.
        run(hold + 0.5f - 0.8f - kFrame);
        EXPECT_TRUE(shown(c.Amazing.get()));
        run(3 * kFrame);
        EXPECT_FALSE(shown(c.Amazing.get())) << "hidden by the first pop-up's fade-out";
        return;
    }
    FAIL() << "no seed found";
}

TEST_F(CanvasTest, VibrateSwitchStoresRelabelsAndBuzzesSoftlyOnlyWhenTurnedOn) {
    start(0);
    // The switch lives in the settings panel, opened from the menu.
    UIPauseMenu& pause = *engine.scene().findComponent<UIPauseMenu>(true);
    pause.OpenSettings();
    engine.step(kFrame);
    const UIMenuControls& controls = *pause.SettingsPanel->getComponent<UIMenuControls>();
    ASSERT_EQ(controls.VibrateLabel->text(), "Vibrate: On");
    struct Expect {
        bool on;
        const char* label;
        std::vector<engine::HapticEffect> played;
    };
    // The steps build on each other: the switch starts on, and each tap flips what the one before
    // it left.
    const Expect after[] = {{false, "Vibrate: Off", {}},
                            {true, "Vibrate: On", {engine::HapticEffect::SoftImpact}},
                            {false, "Vibrate: Off", {}}};
    for (const Expect& e : after) {
        SCOPED_TRACE(e.label);
        // Cleared for each tap, because the whole list is compared and an earlier buzz would still
        // be in it.
        haptics.played.clear();
        tap(*controls.Vibrate);
        EXPECT_EQ(GameOptions::Vibrate(), e.on);
        // The stored key has the opposite sense of the option: 1 means vibration is off.
        EXPECT_EQ(store.getInt("VibrateDisabled"), e.on ? 0 : 1);
        EXPECT_EQ(controls.VibrateLabel->text(), e.label);
        EXPECT_EQ(haptics.played, e.played);
    }
}

TEST_F(CanvasTest, ContinueAfterAnEndlessRunReturnsToTheSameGardenDay) {
    start(3, true);
    GameBase::StartGame();
    run(1.0f);
    GameBase::EndGame(true, 40);
    run(1.2f);
    ASSERT_TRUE(shown(canvas().EndScore.get()));
    tap(*canvas().Continue);
    // The tap already steps two frames. This third one lets the components of the newly loaded
    // scene start before they are read.
    engine.step(kFrame);
    EXPECT_EQ(engine.activeSceneName(), kCropScene);
    // Even a successful endless run leaves the level alone, so day 3 comes back, labelled "LEVEL
    // 4", and not day 4.
    EXPECT_EQ(GameOptions::Level(), 3);
    EXPECT_EQ(store.getInt("Level"), 3);
    EXPECT_EQ(canvas().Level->text(), "LEVEL 4");
}

TEST_F(CanvasTest, NextStoresTheNextDayAndReloadsThePuzzle) {
    start(4);
    // Remembers the count so far, so that only the one effect played by OnNext is measured. The
    // local hides the fixture's member of the same name, hence the this-> in the test.
    const std::size_t haptics = this->haptics.played.size();
    canvas().OnNext();
    // Checked before any frame is stepped: the new day must be stored by the button itself, not by
    // the reload that follows.
    EXPECT_EQ(GameOptions::Level(), 5);
    EXPECT_EQ(store.getInt("Level"), 5);
    EXPECT_EQ(this->haptics.played.size(), haptics + 1);
    engine.step(kFrame);
    engine.step(kFrame);
    EXPECT_EQ(engine.activeSceneName(), "crop");
    EXPECT_EQ(canvas().Level->text(), "LEVEL 6");
    EXPECT_EQ(canvas().Active(), canvas().Menu.get());
}

TEST_F(CanvasTest, RetryReloadsTheSceneThatIsActive) {
    for (const bool endless : {false, true}) {
        SCOPED_TRACE(endless);
        start(4, endless);
        engine.step(kFrame);
        // The handle turns false once its canvas is destroyed, which shows that the scene was
        // really rebuilt and not just reset. A plain pointer could not be tested this way.
        const engine::Handle<UICanvas> before(&canvas());
        GameBase::StartGame();
        GameBase::EndGame(false, 0);
        canvas().OnRetry();
        engine.step(kFrame);
        engine.step(kFrame);
        EXPECT_FALSE(before) << "the old canvas went with its scene";
        EXPECT_NE(UICanvas::_instance.get(), nullptr);
        EXPECT_EQ(engine.activeSceneName(), endless ? kCropEndlessScene : kCropScene);
        EXPECT_EQ(GameOptions::Level(), 4);
        EXPECT_FALSE(GameBase::LevelFinished()) << "a reloaded level starts idle";
        EXPECT_EQ(canvas().Active(), canvas().Menu.get());
    }
}

// The win is written down as the win panel shows, not when Next is pressed,
// while "Level" keeps the day just won: Retry replays it, Next moves on and
// the record goes. An endless run or a lost day records nothing.
TEST_F(CanvasTest, AWinIsRecordedWhenItShowsAndTheButtonsKeepTheirMeaning) {
    start(4);
    GameBase::StartGame();
    run(0.5f);
    GameBase::EndGame(true, 10);
    // The record holds the day to go on to, so winning day 4 stores 5 at once, while "Level" stays
    // at 4.
    EXPECT_EQ(store.getInt("LevelWon"), 5);
    EXPECT_EQ(store.getInt("Level"), 4);
    EXPECT_EQ(GameOptions::Level(), 4);

    canvas().OnRetry();
    engine.step(kFrame);
    engine.step(kFrame);
    EXPECT_EQ(GameOptions::Level(), 4) << "Retry replays the day just won";
    EXPECT_EQ(canvas().Level->text(), "LEVEL 5");
    EXPECT_EQ(store.getInt("LevelWon"), 5);

    // Pressed on the replayed day before it has been played again: the day advances from 4 to 5
    // and the key is removed, not set to zero.
    canvas().OnNext();
    EXPECT_EQ(store.getInt("Level"), 5);
    EXPECT_FALSE(store.hasKey("LevelWon"));

    for (const bool endless : {false, true}) {
        SCOPED_TRACE(endless);
        start(6, endless);
        GameBase::StartGame();
        run(0.5f);
        // One flag covers both cases: the normal day is lost and the endless run is won, and
        // neither may write a record.
        GameBase::EndGame(endless, 10);
        EXPECT_FALSE(store.hasKey("LevelWon"));
    }
}

TEST_F(CanvasTest, SwitchRequestedDuringACrossFadeLeavesOnlyTheLastPanelShown) {
    start(3);
    run(0.5f);
    UICanvas& c = canvas();
    GameBase::StartGame();
    // After 0.2 s the menu is still fading out, so the end of the level asks for a second switch
    // before the first one is through.
    run(0.2f);
    GameBase::EndGame(true, 0);
    EXPECT_EQ(c.Active(), c.Menu.get()) << "judged against the panel still fading out";
    // Long enough for both the interrupted and the later fade to finish, so a leftover step that
    // brought the game panel back would show here.
    run(1.2f);
    EXPECT_EQ(c.Active(), c.End.get());
    EXPECT_TRUE(shown(c.End.get()));
    EXPECT_FALSE(shown(c.Menu.get()));
    EXPECT_FALSE(shown(c.Game.get()));
}

TEST_F(CanvasTest, EndPanelsShowScoreAndTimeAndThePraiseNeverStaysOverThem) {
    struct Case {
        const char* what;
        bool endless, success;
        int best;  // stored best before the run ends
        const char* stats;
        bool newBest;
    };
    const Case cases[] = {
        {"day lost", false, false, 0, "Score: 12    Time: 01:05", false},
        {"day won", false, true, 0, "Score: 12    Time: 01:05", false},
        {"endless beaten", true, true, 5, "Time: 01:05", true},
        {"endless short of the best", true, true, 40, "Time: 01:05", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Options outlive a scene, so the best left by the previous case is reset before loading.
        // The case's own value is set once the scene is up.
        GameOptions::BestScore(0);
        start(4, c.endless);
        GameOptions::BestScore(c.best);
        GameBase::StartGame();
        canvas().ShowAmazing();
        // One frame gets the pop-up going, so the level ends while the praise is still animating.
        engine.step(kFrame);
        // Set after the last frame before EndGame, so the clock cannot move on: 65.4 s is shown as
        // 01:05, with the fraction cut off.
        canvas().Seconds = 65.4f;
        GameOptions::LevelScore(12);
        GameBase::EndGame(c.success, 12);
        EXPECT_FALSE(canvas().Amazing->object().activeSelf()) << "no praise over the end panel";
        EXPECT_EQ(canvas().Stats->text(), c.stats);
        // Only 12 against a best of 5 in an endless run is a new best. Against 40 it is not, and
        // on a normal day the mark stays hidden even though 12 is above the stored 0.
        EXPECT_EQ(canvas().NewBest->object().activeSelf(), c.newBest);
        // Another second gives the interrupted pop-up time to run on, and it must not switch the
        // praise back on.
        run(1.0f);
        EXPECT_FALSE(canvas().Amazing->object().activeSelf());
        EXPECT_FLOAT_EQ(alpha(canvas().End), 1.0f);
    }
}
