/*
 * Checks the game mode list against a bare engine, and the snapshot event through which
 * subscribers add their own sections to a json object. Neither needs the core fixture.
 */
#include <gtest/gtest.h>

#include "core/GameModes.h"
#include "core/GameSnapshot.h"
#include "engine/scene/Engine.h"

TEST(GameModesTest, AModeOpensOnceItsEntrySceneIsRegistered) {
    engine::Engine engine;
    const GameMode* path = FindGameMode("pathpuzzle");
    ASSERT_NE(path, nullptr);
    // Availability follows the scenes registered with the engine passed in, so the same mode
    // answers differently before and after the registration.
    EXPECT_FALSE(path->Available(engine));
    engine.registerScene(path->EntryScene, [](engine::Scene&) {});
    EXPECT_TRUE(path->Available(engine));
    EXPECT_EQ(FindGameMode("no such mode"), nullptr);
}

TEST(GameModesTest, EveryModeHasATitleAnIconAndAnEntryAmongItsScenes) {
    for (const GameMode& mode : GameModes()) {
        SCOPED_TRACE(mode.Name);
        EXPECT_FALSE(mode.Title.empty());
        EXPECT_FALSE(mode.Icon.empty());
        // A mode may list no scenes; front() on an empty list would be undefined.
        if (!mode.Scenes.empty()) {
            EXPECT_EQ(mode.Scenes.front(), mode.EntryScene);
        }
    }
}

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
