/*
 * Tests the level life cycle in GameBase: starting, ending and resetting, with the signals, flags
 * and analytics reports that go with them. The fixture counts the start and end signals, and the
 * recording services of the base class show what was reported or played. Later tests add a Garden
 * board, which can change an end's outcome and score, and the real scenes, which drive start-up
 * and scene changes.
 */
#include <string>

#include "CoreFixture.h"
#include "game/GameScenes.h"
#include "garden/Garden.h"

namespace {

class GameBaseTest : public CoreTest {
protected:
    GameBaseTest() {
        starts_ = GameBase::GameStart.subscribe([this] { ++started; });
        ends_ = GameBase::GameEnd.subscribe([this] {
            ++ended;
            // Reads the flag inside the callback, so a test can prove that the outcome is already
            // settled when GameEnd is raised.
            successSeenByGameEnd = GameBase::LevelSuccess();
        });
    }

    // 'S' start, 'E' end as failure with score 7, 'W' end as success, 'R' reset.
    void apply(const std::string& events) {
        // Plays the letters in order, and any other letter is skipped. An empty string leaves the
        // state as it was.
        for (char c : events) {
            if (c == 'S') GameBase::StartGame();
            if (c == 'E') GameBase::EndGame(false, 7);
            if (c == 'W') GameBase::EndGame(true, 9);
            if (c == 'R') GameBase::ResetGame();
        }
    }

    int started = 0;
    int ended = 0;
    bool successSeenByGameEnd = false;

private:
    engine::Subscription starts_;
    engine::Subscription ends_;
};

// One row of the state table: how to reach a state, the event to try there, then the expected
// flags and the expected number of signals and reports.
struct Transition {
    const char* before;  // events that reach the starting state
    char event;
    bool started, finished, success;
    int gameStarts, gameEnds, reports;  // raised by `event` alone
};

TEST_F(GameBaseTest, LevelFlagsFollowTheStateMachine) {
    // An absorbed event shows as three zeros with unchanged flags. In the row "E" then 'S', the
    // unstarted end leaves finished set and started clear; the start that follows flips both,
    // raises one GameStart and sends one report.
    const Transition table[] = {
        {"", 'S', true, false, false, 1, 0, 1},    // Idle -> Playing
        {"", 'E', false, true, false, 0, 1, 1},    // Idle -> Ended unstarted
        {"S", 'S', true, false, false, 0, 0, 0},   // Playing absorbs a second start
        {"S", 'W', true, true, true, 0, 1, 1},     // Playing -> Ended
        {"SW", 'S', true, true, true, 0, 0, 0},    // Ended absorbs a start
        {"SW", 'E', true, true, true, 0, 0, 0},    // ... and an end with another outcome
        {"E", 'S', true, false, false, 1, 0, 1},   // Ended unstarted -> Playing
        {"E", 'W', false, true, false, 0, 0, 0},   // Ended unstarted absorbs an end
        {"SW", 'R', false, false, false, 0, 0, 0}, // reset clears the success flag too
        {"SWRS", 'E', true, true, false, 0, 1, 1}, // after a reset a new level plays out
    };
    for (const Transition& t : table) {
        SCOPED_TRACE(std::string(t.before) + " then " + t.event);
        GameBase::ResetGame();  // keeps this fixture's subscriptions
        analytics.clear();
        apply(t.before);
        // Counts are taken after the lead-in events, so only what the tested event raises is
        // compared. For "SWRS" the lead-in alone has already raised two starts and one end.
        const int startsBefore = started, endsBefore = ended;
        const std::size_t reportsBefore = analytics.events().size();
        apply(std::string(1, t.event));
        EXPECT_EQ(GameBase::LevelStarted(), t.started);
        EXPECT_EQ(GameBase::LevelFinished(), t.finished);
        EXPECT_EQ(GameBase::LevelSuccess(), t.success);
        EXPECT_EQ(started - startsBefore, t.gameStarts);
        EXPECT_EQ(ended - endsBefore, t.gameEnds);
        EXPECT_EQ(int(analytics.events().size() - reportsBefore), t.reports);
    }
}

TEST_F(GameBaseTest, EndWithoutStartReportsTheFailureAndScore) {
    GameBase::EndGame(false, 7);
    EXPECT_FALSE(successSeenByGameEnd);
    const auto sent = events();
    ASSERT_EQ(sent.size(), 1u);
    // An end without a start sends just its own report. The label is one above the stored level,
    // so a fresh level 0 reads "DAY 1".
    EXPECT_EQ(sent[0], (nlohmann::json{{"kind", "progression"}, {"status", "fail"}, {"name", "DAY 1"}, {"score", 7}}));
    EXPECT_TRUE(engine::Log::instance().memory().contains("[events] TrackEndGame: DAY 1 is: False"));
}

TEST_F(GameBaseTest, StartReportsTheLevelLabel) {
    GameOptions::Level(2);
    GameBase::StartGame();
    // The second start is absorbed, which is why a single report is expected below.
    GameBase::StartGame();
    const auto sent = events();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (nlohmann::json{{"kind", "progression"}, {"status", "start"}, {"name", "DAY 3"}}));
}

TEST_F(GameBaseTest, EndlessBoardTurnsEveryEndIntoSuccessWithTheRunningScore) {
    auto& board = engine.scene().createObject("Garden").addComponent<Garden>();
    // The failure passed to EndGame below becomes a success because of this flag, and the running
    // score of 120 replaces the 3 that was passed.
    board.EndlessMode = true;
    GameOptions::LevelScore(120);
    GameBase::StartGame();
    GameBase::EndGame(false, 3);
    EXPECT_TRUE(GameBase::LevelSuccess());
    EXPECT_TRUE(successSeenByGameEnd);
    const auto sent = events();
    ASSERT_EQ(sent.size(), 2u);
    // Analytics hears the board's own outcome with the endless score.
    EXPECT_EQ(sent[1], (nlohmann::json{{"kind", "progression"}, {"status", "fail"}, {"name", "DAY 1"}, {"score", 120}}));
}

TEST_F(GameBaseTest, BoardWithoutEndlessModeKeepsOutcomeAndScore) {
    engine.scene().createObject("Garden").addComponent<Garden>();
    GameOptions::LevelScore(120);
    GameBase::EndGame(false, 3);
    EXPECT_FALSE(GameBase::LevelSuccess());
    // Without endless mode the passed 3 is reported, though the running score is 120.
    EXPECT_EQ(events().back()["score"], 3);
}

TEST_F(GameBaseTest, BoardOfAnUnloadedSceneNoLongerCounts) {
    engine.registerScene("endless", [](engine::Scene& s) {
        s.createObject("Garden").addComponent<Garden>().EndlessMode = true;
    });
    engine.registerScene("other", [](engine::Scene&) {});
    engine.loadScene("endless");
    ASSERT_TRUE(Garden::_instance);
    // Once this scene takes over, the old board's handle must be empty. The failure below then
    // stays a failure, where the endless board would have turned it into a success.
    engine.loadScene("other");
    engine.step(1.0f / 60.0f);
    EXPECT_FALSE(Garden::_instance);
    GameBase::EndGame(false, 3);
    EXPECT_FALSE(GameBase::LevelSuccess());
}

TEST_F(GameBaseTest, LevelNewCountsTheListedLevels) {
    // Far beyond the list, yet it counts as new because the list of levels is not there until
    // Init.
    GameOptions::Level(500);
    EXPECT_TRUE(GameBase::LevelNew()) << "before start-up every level is new";
    GameBase::Init();
    ASSERT_TRUE(GameBase::Scenes());
    EXPECT_EQ(GameBase::Scenes()->size(), 24u);
    EXPECT_EQ(GameBase::Scenes()->front(), "simple");
    EXPECT_EQ(GameBase::Scenes()->back(), "city2");
    // Levels count from 0, so 23 is the last of the 24 listed and 24 is the first that is no
    // longer new.
    for (int level : {0, 23}) {
        GameOptions::Level(level);
        EXPECT_TRUE(GameBase::LevelNew()) << level;
    }
    for (int level : {24, 100}) {
        GameOptions::Level(level);
        EXPECT_FALSE(GameBase::LevelNew()) << level;
    }
}

TEST_F(GameBaseTest, OnlyTheSoftImpactHonoursTheVibrateOption) {
    GameOptions::Vibrate(false);
    GameBase::DoVibrate();
    GameBase::LightImpact();
    GameBase::HeavyImpact();
    GameOptions::Vibrate(true);
    GameBase::DoVibrate();
    using engine::HapticEffect;
    // Four calls were made before this but three effects are expected: the first DoVibrate fell
    // silent with the option off, while the light and heavy impacts played regardless.
    EXPECT_EQ(haptics.played, (std::vector<HapticEffect>{HapticEffect::LightImpact, HapticEffect::HeavyImpact,
                                                           HapticEffect::SoftImpact}));
    engine.services().haptics = nullptr;
    GameBase::LightImpact();  // no device: nothing to play, nothing breaks
}

TEST_F(GameBaseTest, StartUpRunsOnceBeforeTheStartSceneStartsThenLoadsThePuzzle) {
    RegisterGameScenes(engine);
    engine.loadScene("start");
    // The log was cleared by the fixture, so the first three lines must be the start-up messages
    // in exactly this order. The first one names the platform, so this expectation holds on Linux.
    const auto lines = logTexts();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[game] init:0.1.0/Linux");
    EXPECT_EQ(lines[1], "[events] init");
    EXPECT_EQ(lines[2], "[settings] init");
    EXPECT_EQ(engine.application().targetFrameRate, 60);
    EXPECT_EQ(engine.application().vSyncCount, 0);
    EXPECT_EQ(GameOptions::Session(), 1);
    EXPECT_TRUE(GameBase::Scenes());
    EXPECT_EQ(engine.activeSceneName(), "start");
    // The start scene is still active after loading; the change to the puzzle shows only after one
    // step.
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(engine.activeSceneName(), "crop");
    engine.loadScene("crop");
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(GameOptions::Session(), 1) << "start-up runs once per process";
}

TEST_F(GameBaseTest, EveryLoadOfThePuzzleSceneBeginsAFreshLevel) {
    RegisterGameScenes(engine);
    engine.loadScene("crop");
    GameBase::StartGame();
    GameBase::EndGame(true, 5);
    // The signal subscriptions survive this load, but the level flags must not.
    engine.loadScene("crop");  // "retry" / "next"
    engine.step(1.0f / 60.0f);
    EXPECT_FALSE(GameBase::LevelStarted());
    EXPECT_FALSE(GameBase::LevelFinished());
    GameBase::StartGame();
    // If the flags had stayed set, the second start would have been absorbed and the count would
    // still be 1.
    EXPECT_EQ(started, 2);
}

}  // namespace
