/*
 * Plays short games and reads the labels of the score, best score, goal counter and points widgets
 * at chosen moments of simulated time. A test loads a level with start(), and those about the
 * score widget also call play() to bring up its panel. Placements, or counts written straight into
 * the garden followed by its check event, then trigger the widgets. Because the labels animate
 * towards totals that have already changed, the tests compare the stored total with the shown text
 * before, during and after each count.
 */
#include <string>

#include "core/CResources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "garden/UIGameScore.h"
#include "garden/UIGoalCounter.h"
#include "support/CropFixture.h"
#include "ui/UICanvas.h"
#include "ui/UIPoints.h"

namespace {

// Crop colours by index; the same values index LevelPopColor.
constexpr int kBlue = 0;
constexpr int kYellow = 1;

class WidgetsTest : public CropTest {
protected:
    void start(int level, bool endless = false) {
        loadCrop(level, 5, endless);
        engine.step(kFrame);
    }
    // Passing true includes inactive objects, which the test of hidden counters relies on. It
    // returns a reference, so a missing counter has to throw.
    UIGoalCounter& counter(GoalColor color) {
        for (UIGoalCounter* c : engine.scene().findComponents<UIGoalCounter>(true)) {
            if (c->Color == color) return *c;
        }
        throw std::logic_error("no counter");
    }
    static std::string textOf(UIGoalCounter& c) { return c.object().getComponentInChildren<engine::Text>(true)->text(); }
    // Reads the digits after the last space: "Score: 12" gives 12. Without a space, npos + 1 wraps
    // to 0 and the whole text is parsed.
    static int number(const std::string& text) { return std::stoi(text.substr(text.find_last_of(' ') + 1)); }
    // The score widget of the game panel (shown in endless mode).
    UIGameScore& gameScore() { return *UICanvas::_instance->Scores->object().getComponentInChildren<UIGameScore>(true); }
    // Play started and the game panel (with the score widget) shown.
    void play() {
        GameBase::StartGame();
        run(1.1f);
    }
    // A group of three blue crops on row `row`: +6 score, 3 matched.
    void groupOfThree(int row) {
        // The third crop must stand before the pair lands, since the placement triggers the match.
        // Callers use rows 0 and 2: adjacent rows would join into one group and score differently.
        garden().SpawnCrop(row, 2, kBlue, 1);
        place(row, 0, kBlue, row, 1, kBlue);
    }
};

}  // namespace

TEST_F(WidgetsTest, ScoreCountsUpOverOneSecondAndDropsChecksMeanwhile) {
    start(0, true);
    play();
    UIGameScore& score = gameScore();
    EXPECT_EQ(score.Label->text(), "Score: 0");
    EXPECT_FALSE(score.Best->object().activeSelf()) << "no best score yet";

    // The count starts here: halfway through its second the label is between 0 and 6, and at 1.05
    // s it rests at 6 although the stored score is already 12.
    groupOfThree(0);
    ASSERT_EQ(GameOptions::LevelScore(), 6);
    run(0.5f);
    const int midway = number(score.Label->text());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 6);
    groupOfThree(2);  // arrives during the count: dropped
    ASSERT_EQ(GameOptions::LevelScore(), 12);
    run(0.55f);
    EXPECT_EQ(score.Label->text(), "Score: 6");
    run(2.0f);
    EXPECT_EQ(score.Label->text(), "Score: 6") << "not queued";

    // The next check catches up from the last shown value.
    place(4, 0, kYellow, 4, 1, 2);
    // The pair placed above matches nothing and adds no score, but its check starts a new count
    // from 6 to 12.
    run(0.5f);
    EXPECT_GT(number(score.Label->text()), 6);
    run(0.55f);
    EXPECT_EQ(score.Label->text(), "Score: 12");
    // A check without a higher score changes nothing.
    place(3, 3, kYellow, 3, 4, 2);
    run(1.1f);
    EXPECT_EQ(score.Label->text(), "Score: 12");
}

TEST_F(WidgetsTest, BestLabelShowsTheStoredBestWhenTheWidgetIsEnabled) {
    // Stored before the level loads, because the label takes its text when the widget is enabled.
    GameOptions::BestScore(7);
    start(0, true);
    play();
    UIGameScore& score = gameScore();
    EXPECT_TRUE(score.Best->object().activeSelf());
    EXPECT_EQ(score.Best->text(), "Best: 7");
    // Disabled and enabled again after the best was raised: it reads the new one.
    score.object().setActive(false);
    // Raised while the widget is inactive, so only enabling it again can bring the new value into
    // the label.
    GameOptions::BestScore(30);
    score.object().setActive(true);
    EXPECT_EQ(score.Best->text(), "Best: 30");
}

TEST_F(WidgetsTest, GoalCounterCountsDownThenChecksAtTheGoal) {
    start(0);  // goal: 10 of all colours
    UIGoalCounter& all = counter(GoalColor::All);
    EXPECT_EQ(textOf(all), "10");
    EXPECT_EQ(all.Goal(), 10);

    groupOfThree(0);
    run(0.7f);
    EXPECT_EQ(textOf(all), "10") << "nothing changes before the crops visibly go";
    run(0.6f);
    // 1.3 s after the placement the count from 10 to 7 is under way, so 8 or 9 is showing.
    const int midway = std::stoi(textOf(all));
    EXPECT_LT(midway, 10);
    EXPECT_GT(midway, 7);
    // Six crops are now matched, which would leave 4, yet the label stops at 7.
    groupOfThree(2);  // during the count-down: dropped
    run(0.55f);
    EXPECT_EQ(textOf(all), "7");
    EXPECT_FALSE(all.Checked());
    run(1.0f);
    EXPECT_EQ(textOf(all), "7") << "the dropped check is not queued";

    // A check at or past the goal: as the crops go, a check mark, the number
    // hidden, the swatch keeping its colour.
    engine::Image* swatch = all.object().transform().findChild("Image")->object().getComponent<engine::Image>();
    const engine::Color before = swatch->color();
    // Set by hand to overshoot the goal of 10; raising the event stands in for a placement.
    garden().LevelPopCount = 12;
    Garden::OnFinishStartCheck.raise();
    EXPECT_FALSE(all.Checked()) << "not before the crops visibly go";
    run(UIGoalCounter::kVisibleDelay + 0.02f);
    EXPECT_TRUE(all.Checked());
    EXPECT_FALSE(all.object().getComponentInChildren<engine::Text>(true)->object().activeSelf());
    EXPECT_EQ(swatch->color(), before);
}

TEST_F(WidgetsTest, GoalCounterChecksAtExactlyItsGoal) {
    start(1);  // goals: 9 blue, 9 yellow
    UIGoalCounter& blue = counter(GoalColor::Blue);
    UIGoalCounter& yellow = counter(GoalColor::Yellow);
    // Nine of nine meets the goal exactly, while eight of nine leaves 1, so the two counters test
    // both sides of the boundary.
    garden().LevelPopColor[kBlue] = 9;
    garden().LevelPopColor[kYellow] = 8;
    Garden::OnFinishStartCheck.raise();
    run(UIGoalCounter::kVisibleDelay + 1.1f);
    EXPECT_TRUE(blue.Checked());
    EXPECT_FALSE(blue.object().getComponentInChildren<engine::Text>(true)->object().activeSelf());
    EXPECT_FALSE(yellow.Checked());
    EXPECT_EQ(textOf(yellow), "1");
}

TEST_F(WidgetsTest, CounterOfAColourWithoutGoalIsHiddenAndNeverReacts) {
    start(0);
    for (GoalColor color : {GoalColor::Blue, GoalColor::Yellow, GoalColor::Red}) {
        UIGoalCounter& c = counter(color);
        EXPECT_FALSE(c.object().activeSelf());
        EXPECT_EQ(textOf(c), "0");
    }
    // Matches blue crops, giving the hidden blue counter a change it must ignore.
    groupOfThree(0);
    run(1.1f);
    EXPECT_FALSE(counter(GoalColor::Blue).object().activeSelf());
    EXPECT_EQ(textOf(counter(GoalColor::Blue)), "0");
    EXPECT_FALSE(counter(GoalColor::Blue).Checked());
}

TEST_F(WidgetsTest, PointsLabelFadesInRisesShrinksAndDestroysItself) {
    engine::Object* made = CResources::Instantiate("Crop/Points", glm::vec3(0.0f, 2.0f, 0.0f));
    UIPoints& points = *made->getComponent<UIPoints>();
    // The handle turns false once the object is destroyed, whereas `made` and `points` would
    // dangle.
    const engine::Handle<engine::Object> label(made);
    const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(points.Canvas->alpha(), 0.0f);
    points.Show("+3", red);
    EXPECT_EQ(points.Label->text(), "+3");
    EXPECT_EQ(points.Label->color(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f)) << "white on every crop colour";
    EXPECT_EQ(points.Label->outline(), engine::Color(0.35f, 0.0f, 0.0f, 1.0f)) << "a rim of the colour, darkened";
    run(0.12f);
    EXPECT_FLOAT_EQ(points.Canvas->alpha(), 1.0f) << "shown at once";
    // Taken 0.12 s in, after the fade-in; the full rise of 1 is later measured from here.
    const float y0 = points.Label->transform().position().y;
    const float s0 = 1.0f;

    run(0.68f);
    EXPECT_FLOAT_EQ(points.Canvas->alpha(), 1.0f);
    // Now 1.6 s after Show: the label has risen by 1 and shrunk to a tenth. The next 0.12 s passes
    // its end at 1.7 s.
    run(0.8f);
    EXPECT_NEAR(points.Label->transform().position().y, y0 + 1.0f, 1e-3f);
    EXPECT_NEAR(points.Label->transform().localScale().x, 0.1f * s0, 1e-4f);
    EXPECT_TRUE(label);
    run(0.12f);
    EXPECT_FALSE(label) << "gone 1.7 s after it was shown";
}

TEST_F(WidgetsTest, PointsLabelNeverShownStaysInvisibleAndStays) {
    engine::Object* made = CResources::Instantiate("Crop/Points");
    const engine::Handle<engine::Object> label(made);
    // Far longer than the 1.7 s life of a shown label, so its removal must depend on Show.
    run(5.0f);
    ASSERT_TRUE(label);
    EXPECT_EQ(made->getComponent<UIPoints>()->Canvas->alpha(), 0.0f);
}

TEST_F(WidgetsTest, GoalCountersWearTheCropMarksWhileShapesAreOn) {
    start(1);  // goals: blue and yellow
    // The explicit return type is needed: plain deduction would return the object by value.
    auto mark = [&](GoalColor color) -> engine::Object& {
        return counter(color).object().transform().findChild("Image")->findChild("Mark")->object();
    };
    EXPECT_TRUE(mark(GoalColor::Blue).activeSelf());
    EXPECT_EQ(mark(GoalColor::Yellow).getComponent<engine::Text>()->text(), "\u25B2") << "yellow's triangle";
    GameOptions::Shapes(false);
    // The switch shows in the counters after one frame, not at the call itself.
    run(kFrame);
    EXPECT_FALSE(mark(GoalColor::Blue).activeSelf());
    GameOptions::Shapes(true);
    run(kFrame);
    EXPECT_TRUE(mark(GoalColor::Blue).activeSelf());
}
