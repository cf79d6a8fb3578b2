/*
 * Drives bombs on a small garden board: which crops a blast pops, how the pops are counted, and
 * how a bomb in hand affects winning, losing and a busy board. Each test takes a fresh 4 x 4
 * board, lays crops directly with SpawnCrop, then drops a bomb or places a pair and lets time run,
 * since pops and endings take effect with a delay.
 */
#include <set>
#include <utility>

#include "support/CropFixture.h"

namespace {

class BombTest : public CropTest {
protected:
    // A 4 x 4 board of a day with a bomb.
    Garden& bombBoard() {
        // The size depends on the seed, so seeds are tried from 1 upwards until a board comes out
        // 4 x 4. The loop has no other end.
        for (std::uint64_t seed = 1;; ++seed) {
            Garden& g = freshBoard(4, seed);
            if (g.Size == 4) return g;
        }
    }
    // Every field but `free` holds a crop; colours and counts vary, nothing is resolved.
    static void fillBut(const std::set<std::pair<int, int>>& free) {
        Garden& g = garden();
        for (int r = 0; r < g.Size; ++r) {
            for (int c = 0; c < g.Size; ++c) {
                // Side neighbours never share a colour: one column on adds 1 and one row down adds
                // 2, modulo 3. Field (1, 2) gets colour 4 % 3 = 1 and count 1 + 3 % 4 = 4.
                if (!free.count({r, c})) g.SpawnCrop(r, c, (r * 2 + c) % 3, 1 + (r + c) % 4);
            }
        }
    }
};

}  // namespace

TEST_F(BombTest, BlastPopsTheBlockAroundTheFieldClippedToTheBoard) {
    struct Case {
        const char* name;
        int row, column, block;
    };
    // `block` is the 3 x 3 square's size after clipping: 2 x 2 = 4 in a corner, 2 x 3 = 6 at an
    // edge, 9 inside.
    const Case cases[] = {
        {"corner", 0, 0, 4}, {"far corner", 3, 3, 4}, {"top edge", 0, 2, 6},
        {"bottom edge", 3, 1, 6}, {"middle", 1, 2, 9}, {"other middle", 2, 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Garden& g = bombBoard();
        fillBut({{c.row, c.column}});
        engine.step(kFrame);
        int checks = 0;
        // Subscribed after the board is filled, so the single call expected comes from the blast.
        auto sub = Garden::OnFinishStartCheck.subscribe([&] { ++checks; });
        g.PlaceBomb(nullptr, field(c.row, c.column));

        EXPECT_EQ(g.LevelPopCount, c.block - 1) << "the chosen field itself is free";
        EXPECT_EQ(GameOptions::LevelScore(), 0) << "blasts score nothing";
        EXPECT_EQ(Garden::Bombs(), 0);
        EXPECT_EQ(checks, 1);
        EXPECT_FALSE(Garden::Busy());
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) {
                const bool inBlock = std::abs(r - c.row) <= 1 && std::abs(col - c.column) <= 1;
                // A popped crop leaves its field Empty() at once, though the crop itself stays
                // until its exit has played.
                EXPECT_EQ(field(r, col)->Empty(), inBlock) << r << "," << col;
            }
        }
        run(0.85f);
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) {
                const bool inBlock = std::abs(r - c.row) <= 1 && std::abs(col - c.column) <= 1;
                EXPECT_EQ(cropAt(r, col) == nullptr, inBlock) << "popped at once, gone after 0.8 s";
            }
        }
    }
}

TEST_F(BombTest, EveryBlastedCropCountsOnceAndCropsAlreadyPoppingNotAgain) {
    Garden& g = bombBoard();
    g.SpawnCrop(0, 1, 0, 1);
    g.SpawnCrop(1, 0, 1, 4);
    g.SpawnCrop(1, 1, 2, 2);
    g.SpawnCrop(2, 2, 2, 1);  // outside the block
    // This crop is already on its way out when the bomb lands. PopCrop itself books nothing, so
    // Blue stays at 0 and the total of 2 comes from (1, 0) and (1, 1), one each whatever their
    // counts.
    field(0, 1)->PopCrop(0.0f, true);
    g.PlaceBomb(nullptr, field(0, 0));
    EXPECT_EQ(g.LevelPopCount, 2);
    EXPECT_EQ(g.GetColorPopNum(GoalColor::Blue), 0);
    EXPECT_EQ(g.GetColorPopNum(GoalColor::Yellow), 1);
    EXPECT_EQ(g.GetColorPopNum(GoalColor::Red), 1);
    EXPECT_EQ(countAt(2, 2), 1);
}

TEST_F(BombTest, BlastThatMeetsTheGoalsWinsOnlyAtTheNextPlacement) {
    Garden& g = bombBoard();
    // With the colour goals cleared, three pops of any colour suffice. The block around (0, 1)
    // spans rows 0 to 1 and columns 0 to 2, which takes in all three crops.
    g.GoalPopCount = 3;
    g.GoalPopColor.clear();
    g.SpawnCrop(0, 0, 0, 1);
    g.SpawnCrop(0, 2, 1, 1);
    g.SpawnCrop(1, 0, 2, 1);
    g.PlaceBomb(nullptr, field(0, 1));
    ASSERT_TRUE(g.CheckGoalReach());
    run(2.0f);
    EXPECT_FALSE(Garden::Busy());
    EXPECT_FALSE(GameBase::LevelFinished());

    // The next placement notices the goal already met and keeps the board busy; the win then falls
    // between 1.45 and 1.55 s later.
    place(3, 0, 0, 3, 1, 1);
    EXPECT_TRUE(Garden::Busy());
    run(1.45f);
    EXPECT_FALSE(GameBase::LevelFinished());
    run(0.1f);
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_TRUE(GameBase::LevelSuccess());
}

TEST_F(BombTest, AFullBoardLosesTheLevelEvenWithABombLeft) {
    // A bomb only drops on a free field, so on a full board it is no move:
    // waiting for it would leave the level hanging with nothing to do.
    Garden& g = bombBoard();
    fillBut({{3, 2}, {3, 3}});
    // Colours that join nothing around them.
    place(3, 2, 2, 3, 3, 2);
    // The neighbours (3, 1), (2, 2) and (2, 3) have colours 1, 0 and 1, so the two crops of colour
    // 2 touch only each other, too few for a match.
    bool full = true;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) full = full && !field(r, c)->Empty();
    }
    ASSERT_TRUE(full) << "the pair must not have matched";
    EXPECT_EQ(Garden::Bombs(), 1);
    EXPECT_FALSE(g.CheckIfHaveMove());
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_FALSE(GameBase::LevelSuccess());
}

TEST_F(BombTest, ABombLeftWithFreeFieldsButNoFreePairKeepsTheDayGoing) {
    // The bomb can still drop on either lone free field, so the day is not lost.
    Garden& g = bombBoard();
    // Once the pair fills (3, 2) and (3, 3), the fields left free, (0, 0) and (1, 2), do not
    // touch, so no further pair fits.
    fillBut({{0, 0}, {1, 2}, {3, 2}, {3, 3}});
    place(3, 2, 2, 3, 3, 2);
    ASSERT_TRUE(field(0, 0)->Empty());
    ASSERT_TRUE(field(1, 2)->Empty());
    ASSERT_FALSE(field(3, 2)->Empty()) << "the pair must not have matched";
    EXPECT_EQ(Garden::Bombs(), 1);
    EXPECT_TRUE(g.CheckIfHaveMove());
    // Gives a delayed ending time to show itself.
    run(1.0f);
    EXPECT_FALSE(GameBase::LevelFinished());
    EXPECT_FALSE(Garden::Busy());
}

TEST_F(BombTest, PlaceBombWhileTheBoardIsBusyDoesNothing) {
    Garden& g = bombBoard();
    g.SpawnCrop(0, 0, 0, 1);
    g.SpawnCrop(0, 1, 0, 1);
    g.LevelPopCount = 0;
    g.GoalPopCount = 1;
    g.GoalPopColor.clear();
    place(0, 2, 0, 0, 3, 1);  // a match that wins: the board stays busy
    ASSERT_TRUE(Garden::Busy());
    // Read after the match has been counted, so any later rise could only come from the bomb.
    const int popped = g.LevelPopCount;
    g.PlaceBomb(nullptr, field(3, 3));
    EXPECT_EQ(Garden::Bombs(), 1);
    EXPECT_EQ(g.LevelPopCount, popped);
}
