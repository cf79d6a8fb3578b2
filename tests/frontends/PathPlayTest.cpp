/*
 * Plays path-puzzle levels by pressing buttons and tapping blocks where the state reports them,
 * and follows the flow from Waiting through Idle, OnePicked and Swapping to Solved and Ended. The
 * main test works out its swaps by comparing each block's resting cell with the cell designed for
 * it in the level file, so it needs no fixed solution. The others cover a level file that is
 * refused, the way back to the modes scene and the star rule.
 */
#include <filesystem>
#include <fstream>
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PlayFixture.h"
#include "pathpuzzle/PathLevelFlow.h"
#include "pathpuzzle/PathLevel.h"

namespace {

using nlohmann::json;

// The first path-puzzle level played the way a player does, through the
// scripted-play commands: Play, pairs of taps until solved, the end panel, Next.
class PathPlayTest : public testsupport::PlayTest {
protected:
    void bootScene(const std::string& scene, std::uint64_t seed) { PlayTest::bootScene(scene, seed, 0.1); }

    // Takes a block's json from the state and presses at its screen x and y. The steps put time
    // between press and release, and let the release take effect before the caller reads the
    // state.
    void tap(const json& block) {
        const json down = run("down " + block["x"].dump() + " " + block["y"].dump());
        ASSERT_TRUE(down["ok"]) << down.dump();
        run("step 0.05");
        run("up");
        run("step 0.05");
    }

    // Builds a text key from x and z and leaves out y. Keys are compared as text, so both sides
    // must hold the same kind of number: 1.0 gives "1.0" while an integer 1 gives "1".
    static std::string Cell(const json& v) { return v[0].dump() + "," + v[2].dump(); }
};

TEST_F(PathPlayTest, SimpleIsSolvedBySwapsThenNextGoesOn) {
    const PathLevel::Result file = PathLevel::Load(PathLevel::FileFor("simple"));
    ASSERT_TRUE(file.Level);
    std::map<std::string, std::string> home;  // block name -> its designed cell
    for (const PathLevel::Block& b : file.Level->Blocks) home[b.Name] = Cell(json::array({b.Position.x, b.Position.y, b.Position.z}));

    bootScene("simple", 3);
    json s = state();
    ASSERT_EQ(s["path"]["state"], "Waiting");
    ASSERT_EQ(s["path"]["blocks"].size(), 4u);
    for (const json& b : s["path"]["blocks"]) {
        EXPECT_TRUE(home.count(b["name"])) << b.dump();
        EXPECT_EQ(b["selectable"], false);  // nothing picks before Play
        EXPECT_EQ(b["lit"], false) << "every line starts unlit";
        EXPECT_EQ(b["picked"], false);
        EXPECT_EQ(b["rest"].size(), 3u);
        for (const json& c : b["connectors"]) {
            EXPECT_EQ(c["color"], "Yellow");
            // The key is the spot's: z * 100 + x of the world position.
            EXPECT_EQ(c["key"], int(std::lround(c["position"][2].get<double>() * 100 + c["position"][0].get<double>())));
        }
    }
    ASSERT_TRUE(run("press Play")["ok"]);
    run("step 1.2");
    s = state();
    ASSERT_EQ(s["path"]["state"], "Idle");
    ASSERT_EQ(s["flags"]["started"], true);
    // The fewest swaps that solve this mix, kept from the start of play for the star check at the
    // end.
    const int par = s["path"]["par"];
    EXPECT_GE(par, 1) << "the mix is a swap or more from solved";
    EXPECT_EQ(s["path"]["stars"], 0);
    EXPECT_EQ(s["path"]["blocks"][0]["selectable"], true);
    EXPECT_EQ(s["path"]["busy"], false);
    // The pause button shows during play, and resuming goes on where it was.
    ASSERT_TRUE(run("press Pause")["ok"]);
    ASSERT_TRUE(run("press Resume")["ok"]);
    run("step 0.6");

    int swaps = 0;
    // Each swap brings at least one block home and leaves those already home alone, so four blocks
    // need at most three swaps. The limit of 8 only ends the loop if the level never reports
    // Solved.
    for (; swaps < 8 && s["path"]["state"] == "Idle"; ++swaps) {
        // Put the block that belongs on the first wrong cell there.
        const json& blocks = s["path"]["blocks"];
        json wrong, owner;
        for (const json& b : blocks) {
            if (home[b["name"]] == Cell(b["rest"])) continue;
            wrong = b;
            for (const json& o : blocks) {
                // The owner is the block designed for the cell where the wrong one rests. If a
                // rests on b's cell, wrong is a and owner is b, and swapping them puts b home
                // wherever it was.
                if (home[o["name"]] == Cell(b["rest"])) owner = o;
            }
            break;
        }
        ASSERT_FALSE(wrong.is_null()) << "every block home but the level not solved";
        tap(wrong);
        EXPECT_EQ(state()["path"]["state"], "OnePicked");
        const json picked = state();
        for (const json& b : picked["path"]["blocks"]) EXPECT_EQ(b["picked"], b["name"] == wrong["name"]) << b["name"];
        tap(owner);
        EXPECT_EQ(state()["path"]["state"], "Swapping");
        // Long enough for the swap to finish, so the state read next is Idle again or Solved,
        // which the loop's condition relies on.
        run("step 1.2");
        s = state();
    }
    ASSERT_EQ(s["path"]["state"], "Solved");
    // A move is a whole swap, not a tap: two swaps take four taps and count as 2.
    EXPECT_EQ(s["path"]["moves"], swaps);
    for (const json& b : s["path"]["blocks"]) EXPECT_EQ(b["lit"], true) << "the solved network lights end to end: " << b["name"];
    // Its glow runs over every piece while the end actions wait.
    EXPECT_LT(s["path"]["litSegments"], s["path"]["segments"]) << "the glow starts at one end";
    run("step 0.8");
    s = state();
    EXPECT_EQ(s["path"]["state"], "Solved");
    // Four blocks with two segments each.
    EXPECT_EQ(s["path"]["segments"], 8);
    EXPECT_EQ(s["path"]["litSegments"], s["path"]["segments"]);
    for (const json& b : s["path"]["blocks"]) EXPECT_EQ(b["litSegments"], 2) << b["name"];
    // Waits out the end actions, after which the flow goes from Solved to Ended and the stars and
    // stored results can be checked.
    run("step 2.5");
    s = state();
    EXPECT_EQ(s["path"]["state"], "Ended");
    EXPECT_EQ(s["flags"]["success"], true);
    EXPECT_LE(par, swaps) << "no way home is shorter than the fewest swaps";
    EXPECT_EQ(s["path"]["stars"], PathLevelFlow::StarsFor(swaps, par));
    EXPECT_EQ(s["canvas"]["active"], "End");
    // The best result is kept under the level's own name and counts swaps, while PathSolved counts
    // solved levels.
    EXPECT_EQ(session->store().getInt("PathBest.simple"), swaps);
    EXPECT_EQ(session->store().getInt("PathSolved"), 1);

    ASSERT_TRUE(run("press Next")["ok"]);
    run("step 0.2");
    s = state();
    EXPECT_EQ(s["scene"], "charge");
    EXPECT_EQ(s["path"]["level"], "charge");
    EXPECT_EQ(s["path"]["index"], 1);
    EXPECT_EQ(s["path"]["state"], "Waiting");
    EXPECT_EQ(s["flags"]["started"], false);
}

TEST_F(PathPlayTest, RefusedLevelFileShowsItsFaultsAndHome) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "harvest-path-bad";
    std::filesystem::create_directories(dir / "pathpuzzle");
    {
        // The stream lives in its own block so that it is closed, and the text written out, before
        // the level is loaded.
        std::ofstream bad(dir / "pathpuzzle" / "river2.json");
        bad << R"({"blocks": [{"name": "a", "position": [0, 0, 0],
                   "lines": [{"color": "Green", "from": [1, 0], "to": [0, 0]}],
                   "connectors": [{"color": "Green", "position": [1, 0], "line": 0}]}]})";
    }
    // Must come before bootScene, which loads the level from this directory.
    PathLevel::SetAssetsDirectory(dir);
    bootScene("river2", 1);
    const json s = state();
    // The directory setting is static and outlives the test. It is reset before the first check
    // because a failed ASSERT returns at once and would leave later tests reading from the
    // temporary folder.
    PathLevel::SetAssetsDirectory({});
    std::filesystem::remove_all(dir);
    EXPECT_EQ(s["scene"], "river2");
    ASSERT_TRUE(s["path"].contains("errors"));
    // The message leads to the exact spot: file, block index, line index, key and the value
    // refused.
    EXPECT_EQ(s["path"]["errors"][0], "river2.json: blocks[0].lines[0].color: \"Green\" is not Yellow, Blue or River");
    EXPECT_TRUE(run("press Home")["ok"]);
    run("step 0.1");
    EXPECT_EQ(state()["scene"], "modes");
}

TEST_F(PathPlayTest, MenuLeadsBackToTheModes) {
    bootScene("grid", 2);
    EXPECT_EQ(state()["path"]["state"], "Waiting");
    ASSERT_TRUE(run("press Modes")["ok"]);
    run("step 0.1");
    EXPECT_EQ(state()["scene"], "modes");
}

TEST(PathStars, ThreeWithinParTwoWithinTwiceParOneBeyond) {
    struct Case {
        int moves, par, stars;
    };
    // With par 2, up to 2 moves earn three stars, 3 and 4 earn two, and 5 earns one. The last row
    // sets par 0 apart: 9 moves are beyond twice 0, yet three stars are expected.
    const Case cases[] = {{1, 2, 3}, {2, 2, 3}, {3, 2, 2}, {4, 2, 2}, {5, 2, 1}, {9, 0, 3}};
    for (const Case& c : cases) EXPECT_EQ(PathLevelFlow::StarsFor(c.moves, c.par), c.stars) << c.moves << " against " << c.par;
}

}  // namespace
