/*
 * Records move counts for named levels and reads back the best count, the badge text and the
 * number of levels solved. The results live in the key-value store that the fixture provides, so
 * the tests can also read and plant raw values there.
 */
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "pathpuzzle/PathProgress.h"

namespace {

class PathProgressTest : public CoreTest {};

TEST_F(PathProgressTest, KeepsTheFewestMovesAndCountsEachLevelOnce) {
    EXPECT_EQ(PathProgress::Best("river"), 0);
    EXPECT_EQ(PathProgress::Badge("river"), "");
    PathProgress::Record("river", 9);
    PathProgress::Record("river", 12);  // worse: kept out
    EXPECT_EQ(PathProgress::Best("river"), 9);
    PathProgress::Record("river", 1);
    EXPECT_EQ(PathProgress::Badge("river"), "best 1 move");
    PathProgress::Record("simple", 3);
    // "river" was recorded three times but counts once; "simple" is the second.
    EXPECT_EQ(PathProgress::SolvedCount(), 2);
    EXPECT_EQ(store.getInt("PathBest.river"), 1);
    EXPECT_EQ(store.getInt("PathSolved"), 2);
    PathProgress::Record("loop", 0);  // no swap is no solution worth keeping
    EXPECT_EQ(PathProgress::SolvedCount(), 2);

    // Stored values from elsewhere are read within range.
    store.setInt("PathBest.tram", -4);
    // Out-of-range values are pulled to the nearest limit on reading: -4 becomes 0 and 900 becomes
    // 24.
    store.setInt("PathSolved", 900);
    EXPECT_EQ(PathProgress::Best("tram"), 0);
    EXPECT_EQ(PathProgress::SolvedCount(), 24);
}

TEST_F(PathProgressTest, TheBadgeNamesTheBestMoves) {
    PathProgress::Record("city2", 30);
    EXPECT_EQ(PathProgress::Badge("city2"), "best 30 moves");
}

}  // namespace
