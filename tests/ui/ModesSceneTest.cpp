/*
 * Opens the modes screen, taps its tiles and checks which scene becomes active and which texts the
 * tiles carry. A mode without a list of scenes is entered straight from its tile; one with a list
 * first shows a grid of them inside the same scene. Whether a tile takes clicks depends on which
 * scenes the engine has registered, so each test registers its scenes before it loads the screen.
 */
#include <string>

#include "game/GameModes.h"
#include "engine/ui/Text.h"
#include "engine/input/Input.h"
#include "support/CropFixture.h"
#include "support/UiTap.h"
#include "garden/CropScene.h"
#include "ui/ModesScene.h"
#include "ui/UIModes.h"

namespace {

using testsupport::findButton;
using testsupport::tap;

class ModesSceneTest : public CropTest {
protected:
    // `everyMode` false: only the garden's scenes and the modes scene exist,
    // as in a build where the other modes have not landed.
    void openModes(bool everyMode = true) {
        if (everyMode) {
            RegisterGameScenes(engine);
        } else {
            // The table handed over is still the full one. Modes whose scenes are not registered
            // therefore get a tile, but a closed one.
            RegisterCropScenes(engine);
            RegisterModesScenes(engine, GameModes());
        }
        engine.loadScene(kModesScene);
        engine.step(kFrame);
    }
    // The texts shown on the tile named `name`.
    std::vector<std::string> tileTexts(const std::string& name) {
        // A missing tile gives an empty list, so a check for a text fails in the ordinary way
        // instead of dereferencing null.
        std::vector<std::string> out;
        engine::Button* b = findButton(engine, name);
        if (!b) return out;
        // Title, badge and "coming soon" all end up in one list, which is why the tests ask
        // whether a text is contained and not where it stands.
        for (engine::Text* t : b->object().getComponentsInChildren<engine::Text>()) out.push_back(t->text());
        return out;
    }
    static bool contains(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

}  // namespace

TEST_F(ModesSceneTest, EveryModeHasATileAndOnlyRegisteredModesTakeClicks) {
    openModes(false);
    for (const GameMode& mode : GameModes()) {
        SCOPED_TRACE(mode.Name);
        engine::Button* tile = findButton(engine, mode.Name);
        ASSERT_NE(tile, nullptr);
        const auto texts = tileTexts(mode.Name);
        EXPECT_TRUE(contains(texts, mode.Title));
        EXPECT_EQ(tile->acceptsClicks(), mode.Available(engine));
        EXPECT_EQ(contains(texts, "coming soon"), !mode.Available(engine));
    }
    // A tile that is not open stays put when tapped.
    ASSERT_FALSE(FindGameMode("minipuzzles")->Available(engine));
    // The assertion before this makes sure the mode is closed in this setup; with an open one,
    // staying put would not be expected. The result of the tap is left unchecked, as the active
    // scene is what counts.
    tap(engine, "minipuzzles");
    engine.step(kFrame);
    EXPECT_EQ(engine.activeSceneName(), kModesScene);

    // The same engine now gets the remaining scenes and the screen is loaded again, so the tiles
    // are judged against the new registrations.
    openModes(true);
    for (const GameMode& mode : GameModes()) {
        SCOPED_TRACE(mode.Name);
        EXPECT_TRUE(mode.Available(engine));
        EXPECT_TRUE(findButton(engine, mode.Name)->acceptsClicks());
    }
}

// The screen knows no mode of its own: a new row in the table it is handed is
// a new tile, with its badge, and opens once its scene is registered.
TEST_F(ModesSceneTest, TheScreenShowsTheTableItIsHandedAndNothingElse) {
    // Two scenes are listed but just the first gets registered below, so a single grid shows both
    // outcomes: a badge on demo-1 and "coming soon" on demo-2.
    const GameMode demo{"demo", "Demo mode", "dial", "demo-1", {"demo-1", "demo-2"},
                        [](const std::string& scene) { return "best of " + scene; }};
    RegisterModesScenes(engine, {demo});
    // An empty builder is enough, since the test looks at nothing but the name of the active
    // scene.
    engine.registerScene("demo-1", [](engine::Scene&) {});
    engine.loadScene(kModesScene);
    engine.step(kFrame);
    EXPECT_EQ(findButton(engine, "garden"), nullptr);
    ASSERT_TRUE(contains(tileTexts("demo"), "Demo mode"));
    ASSERT_TRUE(tap(engine, "demo"));
    engine.step(kFrame);
    EXPECT_TRUE(contains(tileTexts("demo-1"), "best of demo-1"));
    EXPECT_TRUE(contains(tileTexts("demo-2"), "coming soon"));
    ASSERT_TRUE(tap(engine, "demo-1"));
    engine.step(kFrame);
    EXPECT_EQ(engine.activeSceneName(), "demo-1");
}

TEST_F(ModesSceneTest, GardenTilesLoadTheirScenesAndKeepTheStoredDay) {
    struct Case {
        const char* tile;
        const char* scene;
    };
    for (const Case c : {Case{"garden", kCropScene}, Case{"endless", kCropEndlessScene}}) {
        SCOPED_TRACE(c.tile);
        // The level is stored anew for each case, so a scene that reset or advanced it on loading
        // would be caught on its own.
        GameOptions::Level(4);
        openModes();
        ASSERT_TRUE(tap(engine, c.tile));
        engine.step(kFrame);
        EXPECT_EQ(engine.activeSceneName(), c.scene);
        EXPECT_EQ(GameOptions::Level(), 4);
    }
}

TEST_F(ModesSceneTest, AModeWithScenesOpensTheirGridAndBackReturnsToTheTiles) {
    openModes();
    // A scene of a listed mode that is not built yet shows in the grid but cannot be entered.
    ASSERT_EQ(FindGameMode("physics")->Scenes.front(), "ball");
    const GameMode& physics = *FindGameMode("physics");
    // Ends up as the last listed scene that is not registered, or stays empty when all of them
    // are, and then the check after the loop is skipped.
    std::string missing;
    for (const std::string& scene : physics.Scenes) {
        if (!engine.hasScene(scene)) missing = scene;
    }

    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Back key" : "Back button");
        openModes();
        ASSERT_TRUE(tap(engine, "physics"));
        // The grid replaces the tiles within the modes scene; no other scene is loaded.
        EXPECT_EQ(engine.activeSceneName(), kModesScene);
        EXPECT_EQ(findButton(engine, "physics"), nullptr) << "the tiles give way to the grid";
        for (const std::string& scene : physics.Scenes) {
            SCOPED_TRACE(scene);
            engine::Button* tile = findButton(engine, scene);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->acceptsClicks(), engine.hasScene(scene));
            EXPECT_EQ(contains(tileTexts(scene), "coming soon"), !engine.hasScene(scene));
        }
        if (byKey) {
            // The press lasts exactly one frame. Left set, it would count as pressed in later
            // steps too.
            engine::Input::setBackPressed(true);
            engine.step(kFrame);
            engine::Input::setBackPressed(false);
        } else {
            ASSERT_TRUE(tap(engine, "Back"));
        }
        EXPECT_NE(findButton(engine, "physics"), nullptr);
        EXPECT_EQ(findButton(engine, "ball"), nullptr);
        EXPECT_EQ(findButton(engine, "Back"), nullptr);
    }

    // Both rounds ended back at the tiles, so the mode can be opened again without reloading.
    ASSERT_TRUE(tap(engine, "physics"));
    if (!missing.empty()) {
        tap(engine, missing);
        EXPECT_EQ(engine.activeSceneName(), kModesScene);
    }
    ASSERT_TRUE(tap(engine, "ball"));
    EXPECT_EQ(engine.activeSceneName(), "ball");
}

TEST_F(ModesSceneTest, GridTilesCarryTheirModesProgressLine) {
    openModes();
    // The physics playground keeps its grid (the path puzzle has a level list of its own).
    const GameMode& physics = *FindGameMode("physics");
    ASSERT_TRUE(physics.Available(engine) && physics.Badge && !physics.Scenes.empty());
    // The record is written straight to the store, and the screen is opened again afterwards so
    // that its tiles are built with the record in place.
    store.setInt("SceneBest." + physics.Scenes.front(), 93);
    openModes();
    ASSERT_TRUE(tap(engine, "physics"));
    const std::string& first = physics.Scenes.front();
    // The expected text comes from the mode's own badge function, so the test does not depend on
    // the wording.
    const std::string badge = physics.Badge(first);
    EXPECT_FALSE(badge.empty());
    // EXPECT_FALSE lets the test run on after a failure, and searching for an empty text would say
    // nothing about the badge.
    if (!badge.empty()) {
        EXPECT_TRUE(contains(tileTexts(first), badge));
    }
    EXPECT_NE(findButton(engine, first), nullptr);
}

TEST_F(ModesSceneTest, TheCropMenuOpensTheFrontDoor) {
    loadCrop(2);
    engine.step(kFrame);
    engine.step(kFrame);
    ASSERT_TRUE(tap(engine, "Modes"));
    engine.step(kFrame);
    EXPECT_EQ(engine.activeSceneName(), kModesScene);
}
