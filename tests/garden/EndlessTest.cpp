/*
 * Drives the endless mode of the garden: the board it starts with, the rounds that enlarge it and
 * add colours, and the hold on placements while new fields rise. Some tests write the matched
 * count themselves and run the endless step through reach, others place a pair and let the
 * placement run it. A round is gained once the count reaches ten times the next round's number, at
 * most one per run of the step. After a growth the clock must run about 0.8 s before the board
 * takes another pair.
 */
#include <string>

#include "support/CropFixture.h"

namespace {

constexpr int kBlue = 0;

class EndlessTest : public CropTest {
protected:
    // Sets the matched count and runs the endless step.
    static void reach(int popped) {
        garden().LevelPopCount = popped;
        garden().DoEndlessMode();
    }
};

}  // namespace

TEST_F(EndlessTest, EndlessBoardIsFiveByFiveWithOneBombWhateverTheLevel) {
    struct Case {
        int level;
        int fields;
        bool yellowAtCentre;
    };
    // The goal set-up still runs: day 3's ripe crop, every sixth day's lost field.
    const Case cases[] = {{0, 25, false}, {2, 25, true}, {6, 24, false}, {9, 25, false}, {13, 25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            Garden& g = freshBoard(c.level, seed, true);
            EXPECT_EQ(g.Size, 5);
            EXPECT_EQ(g.MaxColors, 3);
            EXPECT_EQ(Garden::Bombs(), 1);
            EXPECT_EQ(g.Fields.Count(), c.fields);
            int crops = 0;
            for (int r = 0; r < 5; ++r) {
                for (int col = 0; col < 5; ++col) crops += cropAt(r, col) ? 1 : 0;
            }
            EXPECT_EQ(crops, c.yellowAtCentre ? 1 : 0) << "no random pre-placed crops";
            EXPECT_FALSE(g.CheckGoalReach());
        }
    }
}

TEST_F(EndlessTest, RoundNIsReachedAtTenTimesNAndTheBoardStopsAtSevenBySeven) {
    Garden& g = board(0, 4, true);
    for (int n = 1; n <= 22; ++n) {
        SCOPED_TRACE(n);
        // One below the threshold must leave the round alone. For n = 3 a count of 29 keeps round
        // 2, then 30 gains round 3 and moves the threshold to 40.
        reach(10 * n - 1);
        EXPECT_EQ(g.EndlessRound(), n - 1);
        reach(10 * n);
        EXPECT_EQ(g.EndlessRound(), n);
        EXPECT_EQ(g.EndlessThreshold(), 10 * n + 10);
        // Size rises at rounds 1 and 10 only, while colours rise at 1, 5 and 10. The loop runs on
        // to 22 to show that round 20 brings neither an eighth row nor a seventh colour.
        const int size = n < 10 ? 6 : 7;
        const int colors = n < 5 ? 4 : n < 10 ? 5 : 6;
        EXPECT_EQ(g.Size, size);
        EXPECT_EQ(g.MaxColors, colors);
        EXPECT_EQ(g.Fields.Count(), size * size);
        EXPECT_EQ(logCount("[endless] Round: " + std::to_string(n) + " / " + std::to_string(10 * n + 10)), 1);
        engine.step(kFrame);
    }
    for (int draw = 0; draw < 200; ++draw) {
        const int color = g.GetRandomColor();
        EXPECT_GE(color, 0);
        EXPECT_LT(color, 6);
    }
}

TEST_F(EndlessTest, OnePlacementGainsOneRoundHoweverFarTheCountMoved) {
    Garden& g = board(0, 4, true);
    // The pair and the crop at (0,2) form a row of three, so 22 becomes 25. That passes both 10
    // and 20, yet only round 1 is gained.
    g.LevelPopCount = 22;
    g.SpawnCrop(0, 2, kBlue, 1);
    place(0, 0, kBlue, 0, 1, kBlue);
    EXPECT_EQ(g.LevelPopCount, 25);
    EXPECT_EQ(g.EndlessRound(), 1);
    EXPECT_EQ(g.EndlessThreshold(), 20);
    EXPECT_EQ(logCount("[endless] Round: "), 1);
    EXPECT_FALSE(GameBase::LevelFinished()) << "the run goes on";
    EXPECT_TRUE(Garden::Busy()) << "while the board grows";
    run(1.0f);
    // The next placement gains round 2: the count is still above its threshold.
    place(4, 0, kBlue, 4, 1, 1);
    EXPECT_EQ(g.EndlessRound(), 2);
    EXPECT_EQ(g.EndlessThreshold(), 30);
    // The count is below the new threshold of 30, so this placement gains nothing.
    place(3, 0, kBlue, 3, 1, 1);
    EXPECT_EQ(g.EndlessRound(), 2);
}

TEST_F(EndlessTest, FirstRoundRaisesASixthColumnAndRowOfElevenFields) {
    Garden& g = board(0, 4, true);
    engine::Object& background = engine.scene().createObject("Background", &g.object());
    background.transform().setLocalScale(glm::vec3(8.0f));
    g.Background = &background;
    const glm::vec3 boardAt = g.transform().position();
    reach(10);

    EXPECT_TRUE(Garden::Busy()) << "held while the board grows";
    ASSERT_EQ(g.Fields.Count(), 36);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(field(i, 5), nullptr);
        ASSERT_NE(field(5, i), nullptr);
        EXPECT_FLOAT_EQ(field(i, 5)->transform().localPosition().y, -1.0f);
    }
    EXPECT_FLOAT_EQ(field(0, 0)->transform().localPosition().y, -0.11f);
    // The centre index stays 2: the new row and column lie on the positive sides.
    EXPECT_FLOAT_EQ(field(5, 0)->transform().localPosition().x, 3.75f);
    EXPECT_FLOAT_EQ(field(0, 5)->transform().localPosition().z, 3.75f);

    // The two runs bracket the end of the growth between 0.78 s and 0.80 s.
    run(0.78f);
    EXPECT_TRUE(Garden::Busy()) << "still growing";
    run(0.02f);
    EXPECT_FALSE(Garden::Busy());
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(field(5, i)->transform().localPosition().y, -0.11f, 1e-4f);
    // One more column moves the board's middle by half a cell, 1.25 / 2 = 0.625. The board shifts
    // back by that much to stay centred, and the background's local offset below cancels the shift
    // in x.
    EXPECT_NEAR(g.transform().position().x, boardAt.x - 0.625f, 1e-4f);
    EXPECT_NEAR(background.transform().localScale().x, 10.0f, 1e-4f);
    EXPECT_NEAR(background.transform().localPosition().x, 0.625f, 1e-4f);
    EXPECT_NEAR(background.transform().localPosition().z, 0.625f, 1e-4f);
}

TEST_F(EndlessTest, NoPairIsPlacedWhileTheBoardGrows) {
    Garden& g = board(0, 4, true);
    g.LevelPopCount = 8;
    g.SpawnCrop(0, 2, kBlue, 1);
    place(0, 0, kBlue, 0, 1, kBlue);  // 11 matched: round 1, the board grows
    ASSERT_EQ(g.EndlessRound(), 1);
    EXPECT_TRUE(Garden::Busy()) << "the placement went on, but the growth holds the board";
    run(0.6f);  // the hand is back by now
    EXPECT_TRUE(Garden::Busy());
    place(4, 0, 1, 4, 1, 2);
    EXPECT_EQ(cropAt(4, 0), nullptr) << "dropped mid-growth";
    run(0.2f);
    ASSERT_FALSE(Garden::Busy());
    place(4, 0, 1, 4, 1, 2);
    EXPECT_NE(cropAt(4, 0), nullptr);
    EXPECT_FALSE(Garden::Busy());
}

TEST_F(EndlessTest, WithoutExpandModeTheBoardNeverGrows) {
    Garden& g = board(0, 4, true);
    g.ExpandMode = false;
    reach(100);
    EXPECT_EQ(g.EndlessRound(), 0);
    EXPECT_EQ(g.Size, 5);
    EXPECT_EQ(logCount("[endless]"), 0);
}
