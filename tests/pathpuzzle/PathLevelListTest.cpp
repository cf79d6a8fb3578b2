/*
 * Checks the level list: which levels are open, how tiles show locks and stars, how the modes
 * screen, the list and a level lead to each other, and the card shown when all levels are solved.
 * A test first writes progress, through PathProgress or straight into the store, then opens the
 * list and looks its buttons up by level name. Both sides are checked against the same
 * expectations, so the rule and the screen cannot drift apart unnoticed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/GameMode.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/GameModes.h"
#include "game/GameScenes.h"
#include "pathpuzzle/PathLevelFlow.h"
#include "pathpuzzle/PathLevelList.h"
#include "pathpuzzle/PathProgress.h"
#include "support/UiTap.h"

namespace {

using testsupport::findButton;
using testsupport::tap;

constexpr float kFrame = 1.0f / 60.0f;

class PathLevelListTest : public CoreTest {
protected:
    // The scenes must be registered before open() can load one by name.
    PathLevelListTest() {
        engine::Screen::reset();
        RegisterGameScenes(engine);
    }

    // Two steps, because the load lands at the end of the first frame and the scene starts in the
    // next.
    void open(const std::string& scene = kPathLevelListScene) {
        engine.loadScene(scene);
        engine.step(kFrame);
        engine.step(kFrame);
    }
    // The first `n` levels of the play order solved, each with `stars`.
    static void solveFirst(std::size_t n, int stars = 2) {
        // The 5 is the number of moves. n must not exceed the number of levels, as the index is
        // not checked.
        for (std::size_t i = 0; i < n; ++i) PathProgress::Record(kPathPuzzleLevels[i], 5, stars);
    }
    // The indices of the tiles a player can tap now.
    std::vector<std::size_t> openTiles() {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < kPathPuzzleLevels.size(); ++i) {
            // Each level needs a button even when locked; a missing one fails the test here, and
            // the null check below lets the loop go on.
            const engine::Button* b = findButton(engine, kPathPuzzleLevels[i]);
            EXPECT_NE(b, nullptr) << kPathPuzzleLevels[i];
            if (b && b->acceptsClicks()) out.push_back(i);
        }
        return out;
    }
    // What the tile shows: its padlock, and the gold stars among its three.
    bool padlocked(const std::string& level) { return child(level, "Body") != nullptr; }
    int goldStars(const std::string& level) {
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            const engine::Object* star = child(level, "Star" + std::to_string(i));
            // Full opacity is what marks a gold star, so a star that is drawn fainter is not
            // counted, nor is one that is absent.
            if (star && star->getComponent<engine::Text>()->color().a == 1.0f) ++n;
        }
        return n;
    }
    // Looks at direct children only. Null means that either the tile or the child is missing, so
    // padlocked() is also false for a tile that does not exist.
    const engine::Object* child(const std::string& level, const std::string& name) {
        const engine::Button* b = findButton(engine, level);
        if (!b) return nullptr;
        for (const engine::Transform* t : b->object().transform().children()) {
            if (t->object().name() == name) return &t->object();
        }
        return nullptr;
    }
    // The card is known by its "Levels" button. A level's own menu has a button of that name too,
    // so this tells something only on the list screen.
    bool allSolvedCardShows() {
        const engine::Button* close = findButton(engine, "Levels");
        return close && close->acceptsClicks();
    }
};

TEST_F(PathLevelListTest, TheFirstTwoAreOpenAndEachSolvedLevelOpensTheTwoAfterIt) {
    struct Case {
        const char* what;
        std::vector<std::size_t> solved;
        std::vector<std::size_t> open;
    };
    // Level i is open if i < 2 or if level i - 1 or i - 2 is solved. In the gap case 2 opens 3 and
    // 4, and 4 opens 5 and 6. A level's own solution does not count, so with 22 alone solved, 23
    // is open and 22 is not.
    const std::vector<Case> cases = {
        {"nothing solved", {}, {0, 1}},
        {"the first solved", {0}, {0, 1, 2}},
        {"the second solved, the first skipped", {1}, {0, 1, 2, 3}},
        {"a gap: one stuck level walls nothing off", {0, 1, 2, 4}, {0, 1, 2, 3, 4, 5, 6}},
        {"the last but one solved", {22}, {0, 1, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so both keys of each level are cleared first; otherwise
        // earlier solutions would open tiles in later cases.
        for (const char* level : kPathPuzzleLevels) {
            store.deleteKey(std::string("PathBest.") + level);
            store.deleteKey(std::string("PathStars.") + level);
        }
        for (std::size_t i : c.solved) PathProgress::Record(kPathPuzzleLevels[i], 4, 3);
        // This local hides the fixture's open(), hence the this-> in the call further down.
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < kPathPuzzleLevels.size(); ++i) {
            if (PathProgress::IsOpen(i)) open.push_back(i);
        }
        EXPECT_EQ(open, c.open);
        // An index past the end is closed even in the last case, where solved level 22 would open
        // the one two after it.
        EXPECT_FALSE(PathProgress::IsOpen(kPathPuzzleLevels.size()));

        // The screen shows the same rule: open tiles take taps, the rest wear a padlock.
        this->open();
        EXPECT_EQ(openTiles(), c.open);
        for (std::size_t i = 0; i < kPathPuzzleLevels.size(); ++i) {
            EXPECT_EQ(padlocked(kPathPuzzleLevels[i]), !PathProgress::IsOpen(i)) << kPathPuzzleLevels[i];
        }
    }
}

TEST_F(PathLevelListTest, SolvedTilesShowTheirMostStarsAndTheBest) {
    // Stars and moves are kept apart: the most stars, max(1, 3, 2) = 3, and the fewest moves,
    // min(9, 4, 12) = 4.
    PathProgress::Record("simple", 9, 1);
    PathProgress::Record("simple", 4, 3);
    PathProgress::Record("simple", 12, 2);  // fewer stars later: the most are kept
    PathProgress::Record("charge", 7, 2);
    // A best without a star count still means solved, and reads as one star.
    store.setInt("PathBest.river", 6);  // solved before stars were kept
    EXPECT_EQ(PathProgress::Stars("simple"), 3);
    EXPECT_EQ(store.getInt("PathStars.simple"), 3);
    EXPECT_EQ(PathProgress::Best("simple"), 4) << "PathBest keeps the fewest moves as before";
    EXPECT_EQ(PathProgress::Stars("river"), 1);
    EXPECT_EQ(PathProgress::Stars("cross2"), 0);
    store.setInt("PathStars.tram", 9);
    store.setInt("PathBest.tram", 3);
    EXPECT_EQ(PathProgress::Stars("tram"), 3) << "a stored value from elsewhere is read within range";

    open();
    EXPECT_EQ(goldStars("simple"), 3);
    EXPECT_EQ(goldStars("charge"), 2);
    EXPECT_EQ(goldStars("river"), 1);
    EXPECT_EQ(child("cross2", "Star0"), nullptr) << "an open unsolved level shows no stars";
    EXPECT_NE(child("cross2", "New"), nullptr);
}

TEST_F(PathLevelListTest, TheModesTileLeadsHereAndAnOpenTilePlaysItsLevel) {
    const GameMode* mode = FindGameMode("pathpuzzle");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->EntryScene, kPathLevelListScene);
    open(kModesScene);
    ASSERT_TRUE(tap(engine, "pathpuzzle"));
    engine.step(kFrame);
    ASSERT_EQ(engine.activeSceneName(), kPathLevelListScene);

    // tap() returns true for a locked tile as well, so the scene name is what shows that nothing
    // happened.
    ASSERT_TRUE(tap(engine, "grid"));  // locked: nothing happens
    engine.step(kFrame);
    EXPECT_EQ(engine.activeSceneName(), kPathLevelListScene);
    // "charge" is second in the play order and so is open with nothing solved.
    ASSERT_TRUE(tap(engine, "charge"));
    engine.step(kFrame);
    EXPECT_EQ(engine.activeSceneName(), "charge");

    // The level's menu and its end panel's Home lead back to the list.
    engine.step(kFrame);
    ASSERT_TRUE(tap(engine, "Levels"));
    engine.step(kFrame);
    EXPECT_EQ(engine.activeSceneName(), kPathLevelListScene);

    ASSERT_TRUE(tap(engine, "Back"));
    engine.step(kFrame);
    EXPECT_EQ(engine.activeSceneName(), kModesScene);
}

TEST_F(PathLevelListTest, AfterTheLastLevelNextLeadsToTheListWhichSaysOnceThatAllAreSolved) {
    EXPECT_EQ(PathLevelFlow::NextScene("simple"), "charge");
    EXPECT_EQ(PathLevelFlow::NextScene("city2"), kPathLevelListScene);

    // Leaves just the last level, "city2", unsolved, so the single Record below completes the set.
    solveFirst(kPathPuzzleLevels.size() - 1);
    open();
    EXPECT_FALSE(allSolvedCardShows()) << "one level is left";
    PathProgress::Record("city2", 30, 3);
    ASSERT_TRUE(PathProgress::AllSolved());
    open();
    EXPECT_TRUE(allSolvedCardShows());
    EXPECT_EQ(findButton(engine, "simple"), nullptr) << "the card stands in for the tiles";
    // Closing the card brings the tiles back within the same scene, without a new load.
    ASSERT_TRUE(tap(engine, "Levels"));
    EXPECT_FALSE(allSolvedCardShows());
    EXPECT_TRUE(findButton(engine, "simple")->acceptsClicks());

    // That the card was shown outlasts the reload, so this time the list comes up with its tiles,
    // all of them open.
    open();
    EXPECT_FALSE(allSolvedCardShows()) << "the card shows once";
    EXPECT_EQ(openTiles().size(), kPathPuzzleLevels.size());
}

}  // namespace
