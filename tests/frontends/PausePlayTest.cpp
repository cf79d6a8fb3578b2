// Pausing, restarting and leaving a level through the buttons scripted play sees.
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "frontends/PlayFixture.h"

namespace {

using nlohmann::json;
using testsupport::PlayTest;

// Gathers the button names into a set, so the checks depend on which buttons are offered and not
// on their order in the state.
std::set<std::string> Names(const json& s) {
    std::set<std::string> out;
    for (const json& b : s["buttons"]) out.insert(b["name"].get<std::string>());
    return out;
}

class PausePlayTest : public PlayTest {
protected:
    // Picks the pair up and puts it back: the first touch starts the level.
    void startLevel() {
        // The hand's place is read from the state on each call, so the touch lands on the pair
        // wherever it lies. The level counts as started after the pair is put down again and a
        // second has passed.
        const json hand = state()["hand"];
        run("down " + std::to_string(hand["x"].get<double>()) + " " + std::to_string(hand["y"].get<double>()));
        run("step 0.1");
        run("up");
        run("step 1");
        ASSERT_TRUE(state()["flags"]["started"]);
    }
};

TEST_F(PausePlayTest, ThePauseButtonStopsThePlayAndResumeOrBackGoesOn) {
    boot(2, 3);
    run("step 1");
    json s = state();
    EXPECT_EQ(s["paused"], false);
    EXPECT_TRUE(Names(s).count("Modes"));
    EXPECT_FALSE(Names(s).count("Pause"));
    startLevel();
    s = state();
    EXPECT_TRUE(Names(s).count("Pause"));
    EXPECT_FALSE(Names(s).count("Modes")) << "the menu has gone";

    // Both passes use the same session: the second starts from the running level the first one
    // leaves. "back" has to do both jobs, pausing and then resuming.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back" : "buttons");
        ASSERT_TRUE(run(byKey ? "back" : "press Pause")["ok"]);
        s = state();
        EXPECT_EQ(s["paused"], true);
        // The whole set is compared, so a leftover Pause button or an extra one fails as well.
        EXPECT_EQ(Names(s), (std::set<std::string>{"Resume", "Restart", "Home", "PauseSound", "PauseVibrate", "Settings"}));
        // The clock is read while paused. If it shows 12.0, it must still show 12.0 after two
        // stepped seconds, and more than 12.9 one second after resuming.
        const double seconds = s["canvas"]["seconds"];
        run("step 2");
        EXPECT_EQ(state()["canvas"]["seconds"], seconds);
        ASSERT_TRUE(run(byKey ? "back" : "press Resume")["ok"]);
        run("step 1");
        s = state();
        EXPECT_EQ(s["paused"], false);
        EXPECT_GT(s["canvas"]["seconds"].get<double>(), seconds + 0.9);
    }
}

TEST_F(PausePlayTest, RestartGivesAFreshLevelAndHomeReachesTheModes) {
    boot(2, 3);
    run("step 1");
    startLevel();
    ASSERT_TRUE(run("press Pause")["ok"]);
    pressForFreshLevel("Restart", 2);
    EXPECT_EQ(state()["paused"], false);

    // The restart has put the started flag back to false, and the first test shows that Pause is
    // not offered until the level starts.
    startLevel();
    ASSERT_TRUE(run("press Pause")["ok"]);
    ASSERT_TRUE(run("press Home")["ok"]);
    run("step 0.1");
    json s = state();
    EXPECT_EQ(s["scene"], "modes");
    EXPECT_EQ(s["paused"], false);
    EXPECT_TRUE(Names(s).count("garden"));
    EXPECT_TRUE(Names(s).count("endless"));
    ASSERT_TRUE(run("press garden")["ok"]);
    run("step 0.1");
    s = state();
    EXPECT_EQ(s["scene"], "crop");
    // Going through the modes must not lose the level: garden opens the one booted above, counted
    // from 0.
    EXPECT_EQ(s["options"]["level"], 2);
    EXPECT_TRUE(errors().empty());
}

TEST_F(PausePlayTest, ContinueAfterAnEndlessRunKeepsTheStoredDay) {
    boot(2, 5, true);
    // The simple player: an endless run of the strong one lasts minutes under the sanitizers.
    const AutoPlayer::LevelResult run1 = AutoPlayer(*automation, AutoPlayer::Player::Simple).playLevel();
    // Only the end of the run matters here, so winning or losing is not checked.
    ASSERT_TRUE(run1.finished);
    run("step 1.5");
    ASSERT_TRUE(Names(state()).count("Continue"));
    pressForFreshLevel("Continue", 2);
}

}  // namespace
