/*
 * Loads a scene holding an end panel, shows it one result and compares what it reports as JSON
 * with what its texts, buttons and rectangles show. The panel tests reach it through the fixture,
 * which loads the scene, steps one frame and reads the current panel. The last two tests leave the
 * panel aside and check the stored best results and how figures turn into texts and stars.
 */
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CoreFixture.h"
#include "core/GameSnapshot.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "ui/SceneRecord.h"
#include "ui/UIEndPanel.h"

namespace {

class EndPanelTest : public CoreTest {
protected:
    // The screen is reset through a static call, not through the fixture's engine, so its state
    // would outlive the test.
    ~EndPanelTest() override { engine::Screen::reset(); }
    // Calling this again registers "end" anew and loads it afresh, so a reference from an earlier
    // call must not be used afterwards.
    UIEndPanel& panel(UIEndPanel::Options options) {
        // The options are captured by value because the engine keeps the builder after this call
        // has returned and the parameter is gone.
        engine.registerScene("end", [options](engine::Scene& scene) { UIEndPanel::Add(scene, options); });
        engine.loadScene("end");
        engine.step(1.0f / 60.0f);
        return *UIEndPanel::Current();
    }
    // Whoever listens to the event writes into the object passed along. If nobody wrote an "end"
    // entry, the lookup yields JSON null and the comparisons fail.
    nlohmann::json section() {
        nlohmann::json s;
        GameSnapshot::Sections().raise(s);
        return s["end"];
    }
};

TEST_F(EndPanelTest, ShowsTheFiguresAndTellsTheStateOnlyOnceEnded) {
    UIEndPanel& end = panel({.Goal = "Reach the top", .NextLabel = "Next"});
    nlohmann::json s = section();
    EXPECT_EQ(s["ended"], false);
    EXPECT_FALSE(s.contains("won"));
    EXPECT_EQ(s["goal"], "Reach the top");
    EXPECT_EQ(s["goalShown"], true);
    EXPECT_FALSE(end.Panel->object().activeSelf());

    end.Show({.Won = true, .Seconds = 12.43f, .Score = 2, .ScoreOf = 3, .Stars = 2, .Best = "12.4 s", .NewBest = true});
    s = section();
    EXPECT_EQ(s["ended"], true);
    EXPECT_EQ(s["won"], true);
    // 12.43 s is reported in tenths. The comparison is with the double 12.4, so a float 12.4
    // merely widened to double would not match.
    EXPECT_EQ(s["time"], 12.4);
    // Moves was left out of the result, so it is reported as null rather than 0, and the figures
    // below have no line for it.
    EXPECT_EQ(s["moves"], nullptr);
    EXPECT_EQ(s["score"], 2);
    EXPECT_EQ(s["stars"], 2);
    EXPECT_EQ(s["figures"], "Time 12.4 s\nCoins 2 / 3");
    EXPECT_EQ(end.Stars->text(), "\u2605\u2605\u2606");
    EXPECT_EQ(end.BestLine->text(), "New best: 12.4 s");
    EXPECT_TRUE(end.NextButton->object().activeInHierarchy());
    EXPECT_EQ(s["goalShown"], false);  // the goal card makes way for the panel

    end.Show({.Won = false});  // a second end is ignored
    EXPECT_EQ(section()["won"], true);
}

TEST_F(EndPanelTest, ALostEndHasNoStarsAndNoNext) {
    UIEndPanel& end = panel({.LostTitle = "FELL OFF", .NextLabel = "Next"});
    // Three stars are passed on purpose: a lost end must report 0 whatever the caller hands over.
    end.Show({.Won = false, .Seconds = 3.0f, .Stars = 3});
    const nlohmann::json s = section();
    EXPECT_EQ(s["won"], false);
    EXPECT_EQ(s["stars"], 0);
    EXPECT_EQ(end.Title->text(), "FELL OFF");
    EXPECT_FALSE(end.NextButton->object().activeInHierarchy());
    EXPECT_TRUE(end.RetryButton->object().activeInHierarchy());
}

// Every button of the panel keeps at least 44 px on its short side on a small
// phone, upright and on its side.
TEST_F(EndPanelTest, ButtonsStayLargeEnoughToTapOnSmallScreens) {
    for (const char* next : {"", "Next"}) {
        UIEndPanel& end = panel({.NextLabel = next});
        end.Show({.Won = true, .Moves = 3, .Stars = 3});
        for (const glm::vec2 screen : {glm::vec2(360.0f, 640.0f), glm::vec2(640.0f, 360.0f), glm::vec2(720.0f, 1280.0f)}) {
            for (engine::Button* b : {end.RetryButton.get(), end.NextButton.get(), end.HomeButton.get()}) {
                // A button can be absent, in which case its handle is null and there is no
                // rectangle to measure.
                if (!b) continue;
                // The screen size is an argument, so one panel is measured at all three sizes
                // without being rebuilt.
                const engine::Rect r = b->getComponent<engine::RectTransform>()->screenRect(screen);
                SCOPED_TRACE(b->object().name() + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
                EXPECT_GE(std::min(r.size.x, r.size.y), 44.0f);
                EXPECT_GE(r.min.x, 0.0f);
                EXPECT_GE(r.min.y, 0.0f);
                EXPECT_LE(r.max().x, screen.x);
                EXPECT_LE(r.max().y, screen.y);
            }
        }
    }
}

TEST_F(EndPanelTest, TheRecordKeepsTheLowestFigureAndTheMostStarsApart) {
    EXPECT_FALSE(SceneRecord::Get("ball"));
    EXPECT_EQ(SceneRecord::Badge("ball", SceneRecord::Measure::Seconds), "");
    EXPECT_TRUE(SceneRecord::Record("ball", SceneRecord::Measure::Seconds, 12.0f, 2));
    EXPECT_FALSE(SceneRecord::Record("ball", SceneRecord::Measure::Seconds, 15.0f, 3));  // slower, but more stars
    // The badge joins two runs: 12.0 s from the first and three stars from the slower second.
    EXPECT_EQ(SceneRecord::Badge("ball", SceneRecord::Measure::Seconds), "best 12.0 s \u2605\u2605\u2605");
    EXPECT_TRUE(SceneRecord::Record("ball", SceneRecord::Measure::Seconds, 9.04f, 1));
    // 9.04 s is kept as the whole number 90, and the single star of this run does not lower the 3
    // already held.
    EXPECT_EQ(SceneRecord::Get("ball")->Value, 90);  // tenths
    EXPECT_EQ(SceneRecord::Get("ball")->Stars, 3);
    EXPECT_EQ(store.getInt("SceneBest.ball"), 90);
    EXPECT_EQ(SceneRecord::OverParBadge("lock"), "");
}

TEST(SceneRecordTest, TextsAndStars) {
    EXPECT_EQ(SceneRecord::Text(SceneRecord::Measure::Seconds, 9.64f), "9.6 s");
    EXPECT_EQ(SceneRecord::Text(SceneRecord::Measure::Moves, 1.0f), "1 move");
    EXPECT_EQ(SceneRecord::OverParText(0), "at par");
    EXPECT_EQ(SceneRecord::OverParText(2), "2 over par");
    // Both limits are inclusive: 5.0 still earns three stars and 8.0 still two, while 8.1 drops to
    // one.
    EXPECT_EQ(SceneRecord::StarsFor(5.0f, 5.0f, 8.0f), 3);
    EXPECT_EQ(SceneRecord::StarsFor(8.0f, 5.0f, 8.0f), 2);
    EXPECT_EQ(SceneRecord::StarsFor(8.1f, 5.0f, 8.0f), 1);
}

}  // namespace
