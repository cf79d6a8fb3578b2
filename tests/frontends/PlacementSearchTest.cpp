#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontends/PlacementSearch.h"
#include "support/CropFixture.h"

namespace {

using State = PlacementSearch::State;
using Move = PlacementSearch::Move;

// A board from rows of cells: "." free, "#" no field, else a colour letter
// (B blue, Y yellow, R red) and a count, e.g. "B1 Y3 .".
State Board(const std::vector<std::string>& rows) {
    State s;
    s.size = int(rows.size());
    for (const std::string& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const char ch = row[i];
            if (ch == ' ') continue;
            if (ch == '.' || ch == '#') {
                s.color.push_back(ch == '.' ? PlacementSearch::kFree : PlacementSearch::kNoField);
                s.count.push_back(0);
                continue;
            }
            s.color.push_back(ch == 'B' ? 0 : ch == 'Y' ? 1 : 2);
            s.count.push_back(row[++i] - '0');
        }
    }
    return s;
}

// The model against the board itself: random boards, a random pair, the
// same counts, colours, score and pop counts afterwards.
class SearchModel : public CropTest {};

TEST_F(SearchModel, PlacesAndResolvesExactlyAsTheBoardDoes) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Garden& g = freshBoard(0, seed, true);
        g.ExpandMode = false;  // a growing board is not what is compared here
        engine::Random& rng = engine.random();
        State model;
        model.size = g.Size;
        for (int r = 0; r < g.Size; ++r) {
            for (int c = 0; c < g.Size; ++c) {
                int colour = PlacementSearch::kFree, count = 0;
                if (rng.range(0, 10) < 6) {
                    colour = rng.range(0, 3);
                    count = rng.range(1, 4);
                    g.SpawnCrop(r, c, colour, count);
                }
                model.color.push_back(colour);
                model.count.push_back(count);
            }
        }
        std::vector<Move> moves;
        for (int r = 0; r < g.Size; ++r) {
            for (int c = 0; c < g.Size; ++c) {
                if (model.free(r, c) && model.free(r, c + 1)) moves.push_back({false, r, c, r, c + 1, 0.0});
                if (model.free(r, c) && model.free(r + 1, c)) moves.push_back({false, r, c, r + 1, c, 0.0});
            }
        }
        if (moves.empty()) continue;
        const Move m = moves[std::size_t(rng.range(0, int(moves.size())))];
        const int a = rng.range(0, 3), b = rng.range(0, 3);
        const int scoreBefore = GameOptions::LevelScore();
        PlacementSearch::place(model, m, a, b);
        place(m.r1, m.c1, a, m.r2, m.c2, b);

        for (int r = 0; r < g.Size; ++r) {
            for (int c = 0; c < g.Size; ++c) {
                const Crop* crop = cropAt(r, c);
                const bool live = crop && crop->Count > 0;
                ASSERT_EQ(live ? crop->color : PlacementSearch::kFree, model.at(r, c)) << r << "," << c;
                if (live) {
                    ASSERT_EQ(crop->Count, model.count[std::size_t(r * g.Size + c)]) << r << "," << c;
                }
            }
        }
        EXPECT_EQ(g.LevelPopCount, model.popCount);
        for (const auto& [colour, n] : g.LevelPopColor) EXPECT_EQ(n, model.popColor[std::size_t(colour)]) << colour;
        EXPECT_EQ(GameOptions::LevelScore() - scoreBefore, model.score);
    }
}

TEST(PlacementSearch, BlastClearsTheBlockClippedToTheBoardAndCountsLiveCrops) {
    State s = Board({"B1 Y2 .", "R3 . B1", ". Y1 Y1"});
    s.bombs = 1;
    PlacementSearch::blast(s, 0, 0);  // a corner: four fields
    EXPECT_EQ(s.popCount, 3);
    EXPECT_EQ(s.popColor[0], 1);
    EXPECT_EQ(s.popColor[1], 1);
    EXPECT_EQ(s.popColor[2], 1);
    EXPECT_EQ(s.bombs, 0);
    EXPECT_EQ(s.color, Board({". . .", ". . B1", ". Y1 Y1"}).color);
}

TEST(PlacementSearch, TheMoveCheckNeedsTwoNeighbouringFreeFieldsOrABombAndAFreeField) {
    struct Case {
        std::vector<std::string> rows;
        int bombs;
        bool move;
    };
    const Case cases[] = {
        {{"B1 . Y1", "Y1 B1 Y1", "B1 Y1 B1"}, 0, false},  // one isolated free field
        {{"B1 . Y1", "Y1 B1 Y1", "B1 Y1 B1"}, 1, true},   // the bomb can still drop there
        {{"B1 Y1 Y1", "Y1 B1 Y1", "B1 Y1 B1"}, 1, false},  // full: the bomb cannot drop
        {{"B1 . .", "Y1 B1 Y1", "B1 Y1 B1"}, 0, true},
        {{". # .", "Y1 B1 Y1", "B1 Y1 B1"}, 0, false},     // no field between them
    };
    for (const Case& c : cases) {
        State s = Board(c.rows);
        s.bombs = c.bombs;
        EXPECT_EQ(PlacementSearch::hasMove(s), c.move) << c.rows[0] << " bombs " << c.bombs;
    }
}

TEST(PlacementSearch, TakesTheWinningPlacementAndSeesALossComing) {
    // Blue goal of 3: the pair of blue next to the blue crop wins at once.
    State s = Board({"B1 . .", "Y1 Y1 .", "R1 R1 ."});
    s.goalColor = {3, 0, 0};
    s.colors = 3;
    const std::vector<Move> ranked = PlacementSearch().rank(s, {0, 0}, {1, 2}, false);
    ASSERT_FALSE(ranked.empty());
    State after = s;
    PlacementSearch::place(after, ranked.front(), 0, 0);
    EXPECT_TRUE(PlacementSearch::goalsReached(after));

    // Four free fields in an L: the pair in the middle of the column would
    // leave two single fields, and no pair after it could go anywhere.
    State tight = Board({"B1 Y1 .", "Y1 B1 .", "B1 . ."});
    tight.goalAll = 50;
    tight.colors = 3;
    const Move first = PlacementSearch().rank(tight, {2, 2}, {2, 2}, false).front();
    State after2 = tight;
    PlacementSearch::place(after2, first, 2, 2);
    EXPECT_TRUE(PlacementSearch::hasMove(after2)) << first.r1 << "," << first.c1 << " " << first.r2 << "," << first.c2;
}

}  // namespace
