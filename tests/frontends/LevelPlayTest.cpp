// A level played from the first touch to the end panel and on to the next
// scene, through the same commands a tool or QA script sends.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "frontends/PlayFixture.h"

namespace {

using nlohmann::json;
using testsupport::PlayTest;

json Progression(const std::string& status, const std::string& name, std::optional<int> score = std::nullopt) {
    json e = {{"status", status}, {"name", name}};
    if (score) e["score"] = *score;
    return e;
}

TEST_F(PlayTest, AWonLevelShowsSuccessAndReportsTheCompletion) {
    const AutoPlayer::LevelResult result = playUntil(0, true);
    ASSERT_TRUE(result.success);
    const json s = state();
    EXPECT_EQ(s["flags"], json({{"started", true}, {"finished", true}, {"success", true}}));
    EXPECT_EQ(s["canvas"]["active"], "End");
    EXPECT_TRUE(contains(s["canvas"]["shown"], "End"));
    EXPECT_TRUE(contains(s["canvas"]["shown"], "Success"));
    EXPECT_FALSE(contains(s["canvas"]["shown"], "Fail"));
    EXPECT_FALSE(contains(s["canvas"]["shown"], "EndScore"));
    // The win pops every crop; the goal of 10 matched crops is met.
    const int popped = s["board"]["popCount"];
    EXPECT_GE(popped, 10);
    for (const json& f : s["board"]["fields"]) EXPECT_TRUE(f["crop"].is_null()) << f.dump();
    EXPECT_FALSE(s["hand"]["shown"]);

    EXPECT_EQ(logCount("[events] TrackStartGame"), 1);
    EXPECT_TRUE(logged("[events] TrackEndGame: DAY 1 is: True"));
    // Grown crops score; the end reports the matched count.
    EXPECT_EQ(progression(), (std::vector<json>{Progression("start", "DAY 1"), Progression("complete", "DAY 1", popped)}));
    EXPECT_EQ(s["options"]["levelScore"], result.score);
    EXPECT_GT(result.score, 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(PlayTest, ALostLevelShowsFailAndReportsTheFailure) {
    // Day 2 wants 9 blue and 9 yellow crops on a 3 x 3 board: the greedy player often fills it.
    const AutoPlayer::LevelResult result = playUntil(1, false);
    ASSERT_TRUE(result.finished);
    const json s = state();
    EXPECT_EQ(s["flags"], json({{"started", true}, {"finished", true}, {"success", false}}));
    EXPECT_TRUE(contains(s["canvas"]["shown"], "Fail"));
    EXPECT_FALSE(contains(s["canvas"]["shown"], "Success"));
    EXPECT_FALSE(contains(s["canvas"]["shown"], "EndScore"));
    // Lost for lack of room: no two neighbouring fields are free, and no bomb before day 5.
    EXPECT_EQ(s["board"]["bombs"], 0);
    std::set<std::pair<int, int>> free;
    for (const json& f : s["board"]["fields"]) {
        if (f["crop"].is_null()) free.insert({f["row"].get<int>(), f["column"].get<int>()});
    }
    for (auto [r, c] : free) {
        EXPECT_FALSE(free.count({r + 1, c}) || free.count({r, c + 1})) << "free pair at " << r << "," << c;
    }

    EXPECT_EQ(logCount("[events] TrackStartGame"), 1);
    EXPECT_TRUE(logged("[events] TrackEndGame: DAY 2 is: False"));
    const int popped = s["board"]["popCount"];
    EXPECT_EQ(progression(), (std::vector<json>{Progression("start", "DAY 2"), Progression("fail", "DAY 2", popped)}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(PlayTest, NextStoresTheNextLevelAndTheNewSceneStartsIdle) {
    ASSERT_TRUE(playUntil(0, true).success);
    const json s = pressForFreshLevel("Next", 1);
    EXPECT_EQ(s["canvas"]["active"], "Menu");
    EXPECT_EQ(s["options"]["levelScore"], 0);
    EXPECT_EQ(s["board"]["goals"], json({{"All", 0}, {"Blue", 9}, {"Yellow", 9}, {"Red", 0}}));

    // The new level takes its first touch: the flags were really reset.
    const AutoPlayer::LevelResult second = AutoPlayer(*automation).playLevel();
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.level, 1);
    EXPECT_EQ(logCount("[events] TrackStartGame"), 2);
    const std::vector<json> events = progression();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2], Progression("start", "DAY 2"));
    EXPECT_EQ(events[3]["name"], "DAY 2");
}

TEST_F(PlayTest, RetryReloadsTheSameLevel) {
    ASSERT_FALSE(playUntil(1, false).success);
    const json s = pressForFreshLevel("Retry", 1);
    EXPECT_EQ(s["board"]["size"], 3);
    for (const json& f : s["board"]["fields"]) EXPECT_TRUE(f["crop"].is_null()) << f.dump();

    const AutoPlayer::LevelResult again = AutoPlayer(*automation).playLevel();
    EXPECT_TRUE(again.finished);
    EXPECT_EQ(again.level, 1);
    EXPECT_EQ(logCount("[events] TrackStartGame"), 2);
    EXPECT_EQ(progression()[2], Progression("start", "DAY 2"));
}

TEST_F(PlayTest, AnEndlessRunEndsWithTheBestScoreRaisedToItsScore) {
    boot(0, 5, true);
    json s = state();
    ASSERT_EQ(s["scene"], "crop-endless");
    ASSERT_TRUE(s["board"]["endless"]);
    // The greedy player ends a run sooner; the run's end is what this test is about.
    AutoPlayer player(*automation, AutoPlayer::Player::Simple);
    const AutoPlayer::LevelResult first = player.playLevel();
    ASSERT_TRUE(first.finished);
    s = state();
    // The core turns the run's end into a success; the canvas shows only the score.
    EXPECT_EQ(s["flags"], json({{"started", true}, {"finished", true}, {"success", true}}));
    EXPECT_TRUE(contains(s["canvas"]["shown"], "EndScore"));
    EXPECT_FALSE(contains(s["canvas"]["shown"], "Success"));
    EXPECT_FALSE(contains(s["canvas"]["shown"], "Fail"));
    EXPECT_GT(first.score, 0);
    EXPECT_EQ(s["options"]["levelScore"], first.score);
    EXPECT_EQ(s["options"]["bestScore"], first.score);
    EXPECT_EQ(session->store().getInt("BestScore"), first.score);
    // The board grew at least once on the way.
    EXPECT_GE(s["board"]["round"], 1);
    EXPECT_GE(s["board"]["size"], 6);
    EXPECT_TRUE(logged("[endless] Round: 1 / 20"));
    // Analytics gets the board's own outcome with the running score.
    EXPECT_TRUE(logged("[events] TrackEndGame: DAY 1 is: False"));
    EXPECT_EQ(progression(), (std::vector<json>{Progression("start", "DAY 1"), Progression("fail", "DAY 1", first.score)}));

    // A second run: the best score never drops.
    ASSERT_TRUE(player.advance(first));
    s = state();
    EXPECT_EQ(s["scene"], "crop-endless");
    EXPECT_EQ(s["flags"]["started"], false);
    EXPECT_EQ(s["options"]["levelScore"], 0);
    EXPECT_EQ(s["board"]["size"], 5);
    const AutoPlayer::LevelResult second = player.playLevel();
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(state()["options"]["bestScore"], std::max(first.score, second.score));
    EXPECT_TRUE(errors().empty());
}

// Every refused command answers ok false with a reason and leaves the game as it was.
TEST_F(PlayTest, ACommandThatCannotBeUnderstoodChangesNothing) {
    boot(4, 3);
    run("step 1");  // the hand has dealt; the bomb is on offer from day 5
    const json before = state();
    ASSERT_FALSE(before["hand"]["pair"].empty());
    const std::vector<std::string> refused = {
        "",           "   ",          "jump",           "STATE",       "step",        "step -1",
        "step abc",   "step nan",     "step inf",       "down",        "down 10",     "down x 20",
        "move 10 20", "up",           "press",          "press Nope",  "press Next",  "press Retry",
        "screenshot", "screenshot shot.png",  // no name; no window to draw with
    };
    for (const std::string& command : refused) {
        const std::string line = automation->execute(command);
        EXPECT_EQ(line.find('\n'), std::string::npos) << command;
        const json answer = json::parse(line);
        EXPECT_EQ(answer["ok"], false) << "\"" << command << "\" answered " << line;
        EXPECT_TRUE(answer["error"].is_string() && !answer["error"].get<std::string>().empty()) << command;
        EXPECT_EQ(state(), before) << "\"" << command << "\" changed the game";
    }
    EXPECT_FALSE(automation->quitRequested());

    // With a finger down: a second finger, and buttons, are refused too.
    const json& hand = before["hand"];
    const std::string down = "down " + hand["x"].dump() + " " + hand["y"].dump();
    ASSERT_TRUE(run(down)["ok"]);
    EXPECT_FALSE(run(down)["ok"]);
    EXPECT_FALSE(run("press Modes")["ok"]);
    EXPECT_TRUE(run("up")["ok"]);
    EXPECT_FALSE(run("up")["ok"]);
    EXPECT_TRUE(run("quit")["ok"]);
    EXPECT_TRUE(automation->quitRequested());
}

TEST_F(PlayTest, TheStateCarriesEveryPromisedKey) {
    boot(4, 3);
    run("step 1");
    const json s = state();
    auto keys = [](const json& object) {
        std::set<std::string> out;
        for (auto it = object.begin(); it != object.end(); ++it) out.insert(it.key());
        return out;
    };
    using Keys = std::set<std::string>;
    EXPECT_EQ(keys(s), (Keys{"ok", "scene", "paused", "buttons", "flags", "options", "canvas", "board", "hand", "bomb",
                             "counters", "scores", "hint", "end", "settings"}));
    EXPECT_EQ(s["ok"], true);
    EXPECT_EQ(keys(s["settings"]), (Keys{"open", "note", "storage"}));
    EXPECT_EQ(s["settings"]["open"], false);
    EXPECT_EQ(s["scene"], "crop");
    EXPECT_EQ(keys(s["flags"]), (Keys{"started", "finished", "success"}));
    EXPECT_EQ(keys(s["options"]), (Keys{"level", "levelScore", "bestScore", "session", "sound", "vibrate"}));
    EXPECT_EQ(s["options"]["level"], 4);
    EXPECT_EQ(keys(s["canvas"]), (Keys{"active", "shown", "texts", "seconds"}));
    EXPECT_EQ(keys(s["canvas"]["texts"]), (Keys{"Level", "Timer", "Amazing"}));
    EXPECT_EQ(s["canvas"]["texts"]["Level"], "LEVEL 5");
    EXPECT_EQ(s["canvas"]["active"], "Menu");
    EXPECT_EQ(keys(s["board"]), (Keys{"size", "maxColors", "bombs", "busy", "endless", "round", "popCount", "popColor",
                                      "goals", "fields", "landing"}));
    EXPECT_EQ(s["board"]["landing"], json::array()) << "nothing lit at rest";
    EXPECT_EQ(keys(s["board"]["goals"]), (Keys{"All", "Blue", "Yellow", "Red"}));
    const int size = s["board"]["size"];
    EXPECT_GE(size, 3);
    EXPECT_LE(size, 4);
    ASSERT_EQ(s["board"]["fields"].size(), std::size_t(size * size));
    for (const json& f : s["board"]["fields"]) {
        EXPECT_EQ(keys(f), (Keys{"x", "y", "row", "column", "under", "crop"}));
        EXPECT_TRUE(f["x"].is_number() && f["y"].is_number());
    }
    EXPECT_EQ(s["board"]["bombs"], 1);
    EXPECT_EQ(keys(s["hand"]), (Keys{"x", "y", "busy", "shown", "pair", "left", "right", "leftGround", "rightGround",
                                     "next", "yaw"}));
    EXPECT_EQ(s["hand"]["pair"].size(), 2u);
    EXPECT_EQ(s["hand"]["next"].size(), 2u);
    EXPECT_EQ(keys(s["bomb"]), (Keys{"x", "y", "ground", "shown"}));
    EXPECT_TRUE(s["bomb"]["shown"]);
    for (const json& c : s["counters"]) EXPECT_EQ(keys(c), (Keys{"color", "shown", "text", "check"}));
    EXPECT_FALSE(s["counters"].empty());
    EXPECT_TRUE(s["scores"].is_array());
    EXPECT_EQ(s["paused"], false);
    for (const json& b : s["buttons"]) {
        EXPECT_EQ(keys(b), (Keys{"name", "rect"}));
        EXPECT_EQ(keys(b["rect"]), (Keys{"x", "y", "w", "h"}));
    }
}

}  // namespace
