#include <gtest/gtest.h>

#include "PathFixture.h"
#include "pathpuzzle/PathLevelProbe.h"
#include "pathpuzzle/PathLevelSolver.h"

namespace {

using Y = BlockLineColor;

// The level tool's solver and the game's own check agree on whether a level
// stands solved as designed: every spot a connector reaches holds exactly two
// of one colour.
TEST(PathLevelSolver, AgreesWithTheGameOnWhichLayoutsAreSolved) {
    struct Case {
        const char* what;
        std::vector<PathLevel::Block> blocks;
        bool solved;
    };
    const Case cases[] = {
        {"one yellow pair", {PathTest::Block("a", 0, 0, {{Y::Yellow, 1, 0}}), PathTest::Block("b", 1, 0, {{Y::Yellow, -1, 0}})},
         true},
        {"a pair inside one block", {PathTest::Block("a", 0, 0, {{Y::Blue, 0, 0}, {Y::Blue, 0, 0}})}, true},
        {"yellow meets blue", {PathTest::Block("a", 0, 0, {{Y::Yellow, 1, 0}}), PathTest::Block("b", 1, 0, {{Y::Blue, -1, 0}})},
         false},
        {"a lone connector", {PathTest::Block("a", 0, 0, {{Y::Yellow, 1, 0}})}, false},
        // Three yellows at x = 1 and a lone yellow elsewhere: counted as open
        // ends alone, the extra one at the crowded spot and the lone one cancel out.
        {"three of one colour at one spot",
         {PathTest::Block("a", 0, 0, {{Y::Yellow, 1, 0}, {Y::Yellow, 1, 0}}),
          PathTest::Block("b", 1, 0, {{Y::Yellow, -1, 0}, {Y::Yellow, 0, 1}})},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PathLevel level = PathTest::Level(c.blocks);
        const PathLevelSolver solver(level);
        EXPECT_EQ(solver.IsSolved(solver.Designed()), c.solved) << "the level tool";
        EXPECT_EQ(PathLevelProbe::SolvedAsDesigned(level), c.solved) << "the game";
    }
}

}  // namespace
