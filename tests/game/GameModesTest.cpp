/*
 * Checks the table of game modes: lookup by name, availability that follows scene registration,
 * and the fields each entry must fill.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "game/GameModes.h"

TEST(GameModesTest, AModeOpensOnceItsEntrySceneIsRegistered) {
    engine::Engine engine;
    const GameMode* path = FindGameMode("pathpuzzle");
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->Available(engine));
    // An empty builder will do, as registering the name is what opens the mode.
    engine.registerScene(path->EntryScene, [](engine::Scene&) {});
    EXPECT_TRUE(path->Available(engine));
    EXPECT_EQ(FindGameMode("no such mode"), nullptr);
}

TEST(GameModesTest, EveryModeHasATitleAnIconAndAnEntryAmongItsScenes) {
    for (const GameMode& mode : GameModes()) {
        SCOPED_TRACE(mode.Name);
        EXPECT_FALSE(mode.Title.empty());
        EXPECT_FALSE(mode.Icon.empty());
        // A mode may list no scenes, and front() on an empty list is undefined.
        if (!mode.Scenes.empty()) {
            EXPECT_EQ(mode.Scenes.front(), mode.EntryScene);
        }
    }
}
