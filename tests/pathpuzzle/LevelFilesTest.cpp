#include <algorithm>
#include <set>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "core/GameBase.h"
#include "pathpuzzle/PathLevel.h"
#include "pathpuzzle/PathLevelProbe.h"
#include "pathpuzzle/PathLevelSolver.h"

namespace {

// Every shipped level: it validates, the game's own check finds its designed
// layout solved, and a solved layout is reachable from the seeded mix (by
// exact search for the small levels; the level tool searches further).
TEST(PathLevelFiles, EveryLevelIsValidAndSolvable) {
    for (const char* name : kPathPuzzleLevels) {
        const PathLevel::Result loaded = PathLevel::Load(PathLevel::FileFor(name));
        ASSERT_TRUE(loaded.Level) << (loaded.Errors.empty() ? name : loaded.Errors.front());
        const PathLevel& level = *loaded.Level;
        EXPECT_EQ(level.Name, name);
        EXPECT_TRUE(PathLevelProbe::SolvedAsDesigned(level)) << name;
        PathLevelSolver solver(level);
        EXPECT_TRUE(solver.IsSolved(solver.Designed())) << name;
        const PathLevelSolver::Layout mixed = PathLevelProbe::MixedLayout(level, 1);
        EXPECT_FALSE(solver.IsSolved(mixed)) << name << ": the mix deals a solved level";
        const PathLevelSolver::Answer answer = solver.LeastSwaps(mixed, 20000);
        EXPECT_GT(answer.swaps, 0) << name;
        EXPECT_LT(answer.swaps, int(level.Blocks.size())) << name;
        if (level.Blocks.size() <= 6) {
            EXPECT_TRUE(answer.exact) << name;
        }
    }
}

// What the set as a whole promises: growing sizes up to 5 x 5 and beyond, all
// three colours, a pair inside one block, a long chain, all four end looks
// and both kinds of end action.
TEST(PathLevelFiles, TheSetCoversWhatItShould) {
    std::size_t previous = 0;
    std::set<BlockLineColor> colours;
    std::set<std::pair<bool, bool>> endLooks;
    bool innerPair = false, reveal = false, flight = false;
    int longestChain = 0;
    for (const char* name : kPathPuzzleLevels) {
        const PathLevel level = *PathLevel::Load(PathLevel::FileFor(name)).Level;
        EXPECT_GE(level.Blocks.size(), previous) << name;
        previous = level.Blocks.size();
        endLooks.insert({level.OnEndHideConn, level.OnEndHideBase});
        for (const PathLevel::Block& b : level.Blocks) {
            std::set<std::pair<float, float>> seen;
            for (const PathLevel::Connector& c : b.Connectors) {
                colours.insert(c.Color);
                innerPair = innerPair || !seen.insert({c.Position.x, c.Position.y}).second;
            }
        }
        for (const PathLevel::Scenery& s : level.Sceneries) reveal = reveal || s.OnEnd;
        flight = flight || !level.EndMoves.empty();
        longestChain = std::max(longestChain, PathLevelSolver(level).WorstSweeps());
    }
    const PathLevel first = *PathLevel::Load(PathLevel::FileFor(kPathPuzzleLevels.front())).Level;
    EXPECT_EQ(first.Blocks.size(), 4u);
    EXPECT_GE(previous, 25u);
    EXPECT_EQ(colours.size(), 3u);
    EXPECT_EQ(endLooks.size(), 4u);
    EXPECT_TRUE(innerPair);
    EXPECT_TRUE(reveal);
    EXPECT_TRUE(flight);
    EXPECT_GE(longestChain, 6);
    EXPECT_LE(longestChain, 10);
}

}  // namespace

namespace {

// Every level's end shows something: a vehicle rides its solved line, leg
// after leg with no gap or overlap, through the designed connectors, joints
// and stations, and something appears (lamps on the stations, a reveal, or
// the ridden line left on the ground where the bases sink away).
TEST(PathLevelFiles, EveryLevelEndsWithARideAlongItsSolvedLine) {
    for (const char* name : kPathPuzzleLevels) {
        SCOPED_TRACE(name);
        const PathLevel level = *PathLevel::Load(PathLevel::FileFor(name)).Level;
        ASSERT_GE(level.EndMoves.size(), 3u);
        const std::string rider = level.EndMoves.front().Object;
        EXPECT_TRUE(std::any_of(level.Sceneries.begin(), level.Sceneries.end(),
                                [&](const PathLevel::Scenery& s) { return s.Name == rider; }));
        EXPECT_TRUE(std::any_of(level.Sceneries.begin(), level.Sceneries.end(),
                                [](const PathLevel::Scenery& s) { return s.OnEnd; }));
        std::vector<glm::vec2> onLine;
        for (const PathLevel::Block& b : level.Blocks) {
            const glm::vec2 centre{b.Position.x, b.Position.z};
            onLine.push_back(centre);
            for (const PathLevel::Connector& c : b.Connectors) onLine.push_back(centre + c.Position);
            for (const glm::vec2 s : b.Stations) onLine.push_back(centre + s);
            // A joint as drawn: in its corner, half way there beside a station, or in the middle.
            for (const PathLevel::Line& l : b.Lines) {
                onLine.push_back(centre + l.To);
                onLine.push_back(centre + l.To * 0.5f);
            }
        }
        for (std::size_t i = 0; i < level.EndMoves.size(); ++i) {
            const PathLevel::EndMove& leg = level.EndMoves[i];
            EXPECT_EQ(leg.Object, rider);
            if (i + 1 < level.EndMoves.size()) {
                EXPECT_NEAR(level.EndMoves[i + 1].Delay, leg.Delay + leg.Time, 0.01f) << "leg " << i;
            }
            const glm::vec2 at{leg.TargetPosition.x, leg.TargetPosition.z};
            float nearest = 1e9f;
            for (const glm::vec2 p : onLine) nearest = std::min(nearest, glm::length(at - p));
            EXPECT_LE(nearest, 0.01f) << "leg " << i << " leaves the line";
        }
    }
}

}  // namespace
