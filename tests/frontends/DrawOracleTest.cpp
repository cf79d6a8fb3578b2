#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontends/DrawOracle.h"
#include "frontends/PlayFixture.h"

namespace {

using State = PlacementSearch::State;
using Verdict = DrawOracle::Verdict;
using testsupport::PlayTest;

// A board from rows of cells: "." free, else a colour letter (B blue, Y
// yellow, R red) and a count, e.g. "B1 Y3 .".
State Board(const std::vector<std::string>& rows, int goalAll, int bombs) {
    State s;
    s.size = int(rows.size());
    for (const std::string& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const char ch = row[i];
            if (ch == ' ') continue;
            if (ch == '.') {
                s.color.push_back(PlacementSearch::kFree);
                s.count.push_back(0);
                continue;
            }
            s.color.push_back(ch == 'B' ? 0 : ch == 'Y' ? 1 : 2);
            s.count.push_back(row[++i] - '0');
        }
    }
    s.goalAll = goalAll;
    s.bombs = bombs;
    s.colors = 3;
    return s;
}

// The oracle's verdicts on boards small enough to check by hand, and its
// winning line played back through the rules.
TEST(DrawOracle, WinsWhereALineWinsAndProvesTheLossWhereNoneDoes) {
    // No two neighbouring fields are free: only the bomb on the centre clears
    // enough (seven crops), and the blue pair then a blue beside it make ten.
    const std::vector<std::string> crowded{"B1 Y1 B1", "Y1 . Y1", "B1 Y1 ."};
    struct Case {
        const char* what;
        State start;
        std::vector<std::array<int, 2>> pairs;
        Verdict verdict;
    };
    const Case cases[] = {
        {"the bomb on the centre, then a group of three", Board(crowded, 10, 1), {{0, 0}, {0, 1}}, Verdict::Won},
        {"a red pair into the last two fields matches nothing", Board({"B1 Y1 B1", "Y1 . .", "B1 Y1 B1"}, 10, 0),
         {{2, 2}, {0, 0}}, Verdict::Lost},
        {"still playing when the known pairs end", Board({". . .", ". . .", ". . ."}, 40, 0), {{0, 1}}, Verdict::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawOracle::Result result = DrawOracle().solve(c.start, c.pairs);
        EXPECT_EQ(DrawOracle::Name(result.verdict), std::string(DrawOracle::Name(c.verdict)));
        if (result.verdict != Verdict::Won) continue;
        State s = c.start;
        std::size_t next = 0;
        for (const PlacementSearch::Move& m : result.line) {
            if (m.bomb) {
                ASSERT_TRUE(s.free(m.r1, m.c1) && s.bombs > 0);
                PlacementSearch::blast(s, m.r1, m.c1);
                continue;
            }
            ASSERT_LT(next, c.pairs.size());
            ASSERT_TRUE(s.free(m.r1, m.c1) && s.free(m.r2, m.c2));
            PlacementSearch::place(s, m, c.pairs[next][0], c.pairs[next][1]);
            ++next;
        }
        EXPECT_TRUE(PlacementSearch::goalsReached(s));
    }
}

// The balance report compares players seed by seed, and the oracle replays
// the pairs a game dealt: both need the strong player to play a seed the
// same way every run.
TEST_F(PlayTest, TheStrongPlayerPlaysASeedTheSameWayEveryRun) {
    std::vector<AutoPlayer::LevelResult> runs;
    for (int run = 0; run < 2; ++run) {
        boot(6, 25);
        runs.push_back(AutoPlayer(*automation).playLevel());
    }
    ASSERT_FALSE(runs[0].dealt.empty());
    EXPECT_EQ(runs[0].dealt, runs[1].dealt);
    EXPECT_EQ(runs[0].line(), runs[1].line());
    EXPECT_EQ(runs[0].start.color, runs[1].start.color);
}

}  // namespace
