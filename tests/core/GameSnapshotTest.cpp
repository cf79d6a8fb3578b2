/*
 * Checks that a subscriber writes its snapshot section while its subscription object is in scope,
 * and no longer once that object is destroyed.
 */
#include <gtest/gtest.h>

#include "core/GameSnapshot.h"

TEST(GameSnapshotTest, ASectionIsWrittenWhileItsSubscriptionLives) {
    nlohmann::json snapshot;
    {
        engine::Subscription section = GameSnapshot::Sections().subscribe([](nlohmann::json& s) { s["path"] = 7; });
        GameSnapshot::Sections().raise(snapshot);
        EXPECT_EQ(snapshot["path"], 7);
    }
    nlohmann::json after;
    GameSnapshot::Sections().raise(after);
    EXPECT_FALSE(after.contains("path"));
}
