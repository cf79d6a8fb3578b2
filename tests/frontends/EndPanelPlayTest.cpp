/*
 * Lets the automatic player finish a garden, steps the game on until the end panel can be read,
 * then checks its buttons, texts and saved best score. The state report supplies the button names
 * and end values, while the wording comes from the live text components. Button presses are
 * followed by another step before the new scene is checked.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/ui/Text.h"
#include "garden/CropScene.h"
#include "garden/GardenEnd.h"

namespace {

using nlohmann::json;

// The end panels as a player leaves them: what each one offers and where its
// buttons go.
class EndPanelTest : public testsupport::PlayTest {
protected:
    // Comparing whole sets makes an unexpected button fail just like a missing one, whatever their
    // order.
    static std::set<std::string> Names(const json& s) {
        std::set<std::string> out;
        for (const json& b : s["buttons"]) out.insert(b["name"].get<std::string>());
        return out;
    }
    std::string label(const std::string& name) {
        for (const engine::Text* t : session->engine().scene().findComponents<engine::Text>(true)) {
            if (t->object().name() == name) return t->text();
        }
        // An unknown name gives an empty text, so the caller's comparison fails instead of the
        // lookup crashing.
        return "";
    }
};

TEST(GardenEndStars, OneForTheWinTwoForTwiceTheGoalThreeForThreeTimes) {
    struct Case {
        int score, goal, stars;
    };
    // The rows straddle each threshold: with a goal of 10, 19 earns one star, 20 two, 29 still two
    // and 30 three. A goal of 0 must give one star, although 5 is more than three times 0.
    const Case cases[] = {{0, 10, 1}, {19, 10, 1}, {20, 10, 2}, {29, 10, 2}, {30, 10, 3}, {300, 10, 3}, {5, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(GardenEnd::StarsFor(c.score, c.goal), c.stars) << c.score << " of " << c.goal;
}

TEST_F(EndPanelTest, AWonDayShowsItsStarsAndBestAndEveryButtonSaysWhereItGoes) {
    const AutoPlayer::LevelResult won = playUntil(0, true);
    ASSERT_TRUE(won.finished && won.success);
    run("step 1.5");
    const json s = state();
    ASSERT_TRUE(s["end"].is_object()) << s["end"].dump();
    EXPECT_EQ(s["end"]["ended"], true);
    EXPECT_EQ(s["end"]["won"], true);
    // The score depends on how the game went, so the expected stars and best are worked out from
    // it.
    const int score = s["options"]["levelScore"];
    EXPECT_EQ(s["end"]["stars"], GardenEnd::StarsFor(score, 10));
    EXPECT_EQ(s["end"]["dayBest"], score);
    // The key counts days from 0 and the label from 1, so DayBest.0 belongs to DAY 1.
    EXPECT_EQ(session->store().getInt("DayBest.0"), score);
    EXPECT_EQ(label("Day"), "DAY 1");
    EXPECT_EQ(label("DayBest"), "Best for this day: " + std::to_string(score));
    EXPECT_EQ(Names(s), (std::set<std::string>{"Next", "Retry", "EndHome"}));
    EXPECT_EQ(label("NextLabel"), "Next day");
    ASSERT_TRUE(run("press EndHome")["ok"]);
    run("step 0.1");
    EXPECT_EQ(state()["scene"], "modes");
}

TEST_F(EndPanelTest, ALostDayOffersRetryAndHome) {
    const AutoPlayer::LevelResult lost = playUntil(4, false);
    ASSERT_TRUE(lost.finished && !lost.success);
    run("step 1.5");
    const json s = state();
    EXPECT_EQ(Names(s), (std::set<std::string>{"Retry", "EndHome"}));
    EXPECT_EQ(s["end"]["ended"], true);
    EXPECT_EQ(s["end"]["won"], false);
    // The field must be absent, not zero.
    EXPECT_FALSE(s["end"].contains("stars")) << "no stars for a lost day";
    pressForFreshLevel("Retry", 4);
}

TEST_F(EndPanelTest, AFullEndlessGardenOffersPlayAgainTheDayAndHome) {
    boot(2, 5, true);
    // The simple player: an endless run of the strong one lasts minutes under the sanitizers.
    const AutoPlayer::LevelResult run1 = AutoPlayer(*automation, AutoPlayer::Player::Simple).playLevel();
    ASSERT_TRUE(run1.finished);
    run("step 1.5");
    EXPECT_EQ(Names(state()), (std::set<std::string>{"Retry", "Continue", "EndHome"}));
    EXPECT_EQ(label("RetryLabel"), "Play again");
    // The garden was booted with level 2, which is shown as day 3.
    EXPECT_EQ(label("ContinueLabel"), "Back to day 3");
    ASSERT_TRUE(run("press Retry")["ok"]);
    run("step 0.1");
    const json s = state();
    EXPECT_EQ(s["scene"], kCropEndlessScene) << "again in the endless garden";
    EXPECT_EQ(s["board"]["endless"], true);
}

}  // namespace
