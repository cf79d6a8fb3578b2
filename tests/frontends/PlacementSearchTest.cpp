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
    // Two of five blue matched. The yellow crop beside the ripe yellows pops
    // them and makes room, but the blue one beside the two blues wins now.
    State win = Board({". B2 .", "Y3 Y3 .", ". B2 B2"});
    win.goalColor = {5, 0, 0};
    win.popColor[0] = 2;
    win.colors = 3;
    const Move first = PlacementSearch().rank(win, {1, 0}, {2, 0}, false).front();
    State won = win;
    PlacementSearch::place(won, first, 1, 0);
    EXPECT_TRUE(PlacementSearch::goalsReached(won)) << first.r1 << "," << first.c1 << " " << first.r2 << "," << first.c2;

    // Far from the goal, five free fields: one way of laying the yellow and
    // red pair leaves no two neighbouring fields for the red pair after it.
    State tight = Board({"B3 Y2 .", ". . Y2", "B2 . Y3"});
    tight.goalAll = 30;
    tight.colors = 3;
    const Move safe = PlacementSearch().rank(tight, {1, 2}, {2, 2}, false).front();
    State after = tight;
    PlacementSearch::place(after, safe, 1, 2);
    ASSERT_TRUE(PlacementSearch::hasMove(after));
    bool nextFits = false;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) nextFits = nextFits || (after.free(r, c) && (after.free(r + 1, c) || after.free(r, c + 1)));
    }
    EXPECT_TRUE(nextFits) << safe.r1 << "," << safe.c1 << " " << safe.r2 << "," << safe.c2;
}

TEST(PlacementSearch, KeepsTheBombForACrowdedBoard) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool bomb;
    };
    const Case cases[] = {
        // Four crops on the board: a drop would count three of fifteen and
        // leave nothing for the day the board fills up.
        {"room left: place the pair", {"B1 . .", "R1 R1 Y1", ". . ."}, false},
        // One free field and no two neighbouring ones: only the bomb goes on.
        {"full but one field: drop it", {"B1 Y1 B1", "Y1 . Y1", "B1 Y1 R1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State s = Board(c.rows);
        s.bombs = 1;
        s.colors = 3;
        s.goalAll = 15;
        const std::vector<Move> ranked = PlacementSearch().rank(s, {1, 1}, {1, 0}, true);
        ASSERT_FALSE(ranked.empty());
        EXPECT_EQ(ranked.front().bomb, c.bomb) << ranked.front().r1 << "," << ranked.front().c1;
    }
}

}  // namespace
