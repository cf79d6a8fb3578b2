#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "frontends/PlayFixture.h"
#include "game/GameModes.h"
#include "physics/PainterScript.h"
#include "ui/SceneRecord.h"

namespace {

using nlohmann::json;

// The prototype scenes played through scripted play, as a player would: the
// stick command, fingers and buttons, under a fixed seed.
class PhysicsPlay : public testsupport::PlayTest {
protected:
    PhysicsPlay() { engine::Input::reset(); }
    ~PhysicsPlay() override {
        engine::Input::reset();
        PainterScript::Instance = nullptr;
    }

    void open(const std::string& scene, std::uint64_t seed = 3) { bootScene(scene, seed, 0.5); }
    void hop(const char* direction) {
        EXPECT_TRUE(run(std::string("stick ") + direction)["ok"]);
        run("step 0.05");
        run("stick release");
        run("step 1.2");
    }
    json physics() { return state()["physics"]; }
    // Holds the stick until the ball sets off (at most 3 s), then lets go for the hop; whether it went.
    bool holdUntilHop(const char* direction) {
        const json from = physics()["player"]["position"];
        run(std::string("stick ") + direction);
        bool moved = false;
        for (int i = 0; i < 60 && !moved; ++i) {
            run("step 0.05");
            moved = physics()["player"]["position"] != from;
        }
        run("stick release");
        run("step 1.2");
        return moved;
    }
    static double rounded(const json& v, double unit = 0.01) { return std::round(v.get<double>() / unit) * unit; }
    // The score of the last level end reported to analytics.
    int lastScore() {
        const auto events = progression();
        return events.empty() ? -1 : events.back().value("score", -1);
    }
};

TEST_F(PhysicsPlay, BallClimbsTheStairsWithDiagonalsToTheGoal) {
    open("ball");
    EXPECT_EQ(state()["canvas"]["active"], "Menu");
    for (const char* d : {"-1 1", "1 1", "-1 1", "1 1"}) hop(d);
    json s = state();
    EXPECT_EQ(s["physics"]["player"]["position"], json::array({2.0, 4.4, 2.0}));  // on the terrace where the way forks
    EXPECT_EQ(s["flags"]["finished"], false);
    // Right, past the low fence (the held stick hops once the ball bounces high), then up.
    for (const char* d : {"1 1", "1 1", "-1 1", "-1 1"}) holdUntilHop(d);
    run("step 1");
    s = state();
    EXPECT_EQ(s["flags"], json({{"started", true}, {"finished", true}, {"success", true}}));
    EXPECT_EQ(s["physics"]["player"]["position"], json::array({4.0, 8.4, 4.0}));
    EXPECT_EQ(lastScore(), 10);  // golden under seed 3: the seconds rounded up
    s = state();
    EXPECT_EQ(s["end"]["ended"], true);
    EXPECT_EQ(s["end"]["won"], true);
    EXPECT_EQ(s["end"]["stars"], 3);
    EXPECT_EQ(s["end"]["best"], SceneRecord::Text(SceneRecord::Measure::Seconds, s["end"]["time"].get<float>()));
    // The goal holds the ball: it stays on the gold block long after the end, the stick held on.
    run("stick -1 1");
    run("step 10");
    run("stick release");
    EXPECT_EQ(physics()["player"]["position"], json::array({4.0, 8.4, 4.0}));
}

TEST_F(PhysicsPlay, BallsForwardForkEndsAtATallWall) {
    open("ball");
    for (const char* d : {"-1 1", "1 1", "-1 1", "1 1", "-1 1", "-1 1", "1 1"}) holdUntilHop(d);
    EXPECT_EQ(physics()["player"]["position"], json::array({3.0, 7.4, 4.0}));
    EXPECT_FALSE(holdUntilHop("1 1"));  // the wall shuts the last hop
    EXPECT_EQ(physics()["player"]["position"], json::array({3.0, 7.4, 4.0}));
    EXPECT_EQ(state()["flags"]["finished"], false);
}

TEST_F(PhysicsPlay, JumperRunsToTheFinishAndScoresItsSecondsRoundedUp) {
    open("jumper");
    run("stick 0 1");
    run("step 2");
    bool liftRan = false;  // the button on the path was stepped on
    const json early = physics();
    for (const json& a : early["actors"]) liftRan |= a["name"] == "Lift" && a["activated"].get<bool>();
    EXPECT_TRUE(liftRan);
    // Out to the switch on the right, which opens the door, and back to the middle.
    run("stick 1 1");
    run("step 0.5");
    run("stick -1 1");
    run("step 0.5");
    run("stick 0 1");
    json s;
    for (int i = 0; i < 40 && !(s = state())["flags"]["finished"].get<bool>(); ++i) run("step 0.25");
    ASSERT_TRUE(s["flags"]["finished"].get<bool>());
    EXPECT_TRUE(s["flags"]["success"].get<bool>());
    const double seconds = s["canvas"]["seconds"].get<double>();
    EXPECT_EQ(lastScore(), int(std::ceil(seconds)));
    EXPECT_EQ(s["physics"]["coins"], 2);  // the straight way takes one of the three
    EXPECT_EQ(lastScore(), 7);  // golden under seed 3
    run("stick release");
    run("step 2");  // the end panel fades in
    EXPECT_EQ(state()["end"]["score"], 1);
    EXPECT_EQ(state()["end"]["stars"], 2);  // coins left on the course cost the third
    EXPECT_TRUE(run("press Retry")["ok"]);
    run("step 0.1");
    EXPECT_EQ(state()["flags"]["finished"], false);
}

TEST_F(PhysicsPlay, JumperHoldingStraightOnNeverReachesTheFinish) {
    open("jumper");
    run("stick 0 1");
    run("step 30");
    const json s = state();
    EXPECT_EQ(s["flags"]["finished"], false);
    EXPECT_LT(s["physics"]["player"]["position"][2].get<double>(), 10.6);  // held at the shut door
    EXPECT_EQ(s["end"]["ended"], false);
}

TEST_F(PhysicsPlay, JumperRunningOffTheSideFailsOnce) {
    open("jumper");
    run("stick 1 0");
    run("step 5");
    const json s = state();
    EXPECT_EQ(s["flags"], json({{"started", true}, {"finished", true}, {"success", false}}));
    run("step 3");
    EXPECT_EQ(state()["end"]["ended"], true);
    EXPECT_EQ(state()["end"]["won"], false);
    int fails = 0;
    for (const json& e : progression()) fails += e.value("status", "") == "fail";
    EXPECT_EQ(fails, 1);
}

TEST_F(PhysicsPlay, RiverCarriesTheBoatToTheQuayButtonThatStartsTheShip) {
    open("boats");
    run("step 16");
    const json p = physics();
    ASSERT_EQ(p["boats"].size(), 4u);
    EXPECT_EQ(p["boats"][0]["name"], "Boat");
    EXPECT_TRUE(p["boats"][0]["inWater"].get<bool>());
    EXPECT_EQ(p["actors"][0], json({{"name", "Ship"}, {"kind", "ship"}, {"activated", true}}));
    // Golden: where the ship has got to after its engines started.
    EXPECT_GT(p["boats"][2]["position"][2].get<double>(), -2.0);
    // Steering: the stick pushes the boat across the lake.
    const double x = p["boats"][0]["position"][0].get<double>();
    run("stick -1 0");
    run("step 2");
    EXPECT_LT(physics()["boats"][0]["position"][0].get<double>(), x - 1.0);
}

TEST_F(PhysicsPlay, DraggingThePivotSwingsTheMiddlePendulum) {
    open("pendulum");
    const json before = physics()["pendulums"];
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[1]["name"], "PendulumMiddle");
    // The pink pivot sits at the top middle of the frame; drag it to the right.
    const json screen = run("step 0");
    (void)screen;
    run("down 360 466");
    for (int x = 380; x <= 520; x += 20) {
        run("move " + std::to_string(x) + " 466");
        run("step 0.05");
    }
    run("up");
    run("step 1");
    const json after = physics()["pendulums"];
    EXPECT_GT(after[1]["pivot"][0].get<double>(), 1.0);
    EXPECT_EQ(after[0]["pivot"], before[0]["pivot"]);  // the others hang where they were
    for (const json& p : after) {
        const double dx = p["bob"][0].get<double>() - p["pivot"][0].get<double>();
        const double dy = p["bob"][1].get<double>() - p["pivot"][1].get<double>();
        EXPECT_LE(std::sqrt(dx * dx + dy * dy), p["ropeLength"].get<double>() + 1e-2) << p["name"];
    }
}

TEST_F(PhysicsPlay, AThrowPaintsWhereTheBallLandsAndTheDecalsFade) {
    open("paint");
    EXPECT_EQ(physics()["decals"], 0);
    run("down 360 900");
    run("move 360 700");
    run("step 0.2");
    run("up");
    run("step 3");
    const int decals = physics()["decals"].get<int>();
    EXPECT_GT(decals, 0);
    EXPECT_EQ(decals, 6);  // golden under seed 3
    run("step 25");
    EXPECT_EQ(physics()["decals"], 0);
}

TEST_F(PhysicsPlay, PauseStopsTheBallAndEveryPlaygroundSceneLeadsHome) {
    open("ball");
    run("stick -1 1");
    run("step 0.3");
    run("stick release");
    EXPECT_TRUE(run("press Pause")["ok"]);
    const json held = physics()["player"]["position"];
    run("step 2");
    EXPECT_EQ(physics()["player"]["position"], held);  // time stands still under the pause panel
    run("step 0.5");
    EXPECT_TRUE(run("press Home")["ok"]);
    run("step 0.2");
    EXPECT_EQ(state()["scene"], "modes");
    for (const char* scene : {"jumper", "boats", "pendulum", "paint"}) {
        open(scene);
        EXPECT_TRUE(run("press Pause")["ok"]) << scene;
        EXPECT_TRUE(run("press Home")["ok"]) << scene;
        run("step 0.2");
        EXPECT_EQ(state()["scene"], "modes") << scene;
    }
}

TEST_F(PhysicsPlay, StickCommandChecksItsArgumentsAndTheSectionReportsGravity) {
    open("ball");
    EXPECT_FALSE(run("stick")["ok"]);
    EXPECT_FALSE(run("stick 2 0")["ok"]);
    EXPECT_FALSE(run("stick 0")["ok"]);
    EXPECT_FALSE(run("stick nan 0")["ok"]);
    EXPECT_TRUE(run("stick 0.5 -0.5")["ok"]);
    EXPECT_TRUE(engine::Input::direction().pressed);
    EXPECT_TRUE(run("stick release")["ok"]);
    EXPECT_FALSE(engine::Input::direction().pressed);
    const json p = physics();
    EXPECT_EQ(p["gravity"], json::array({0.0, -9.81, 0.0}));
    EXPECT_TRUE(p.contains("player"));
    EXPECT_EQ(p["pendulums"], json::array());
}

}  // namespace

namespace {

using nlohmann::json;

// Each scene played to its end through scripted play, as a player would.
class PlayToTheEnd : public testsupport::PlayTest {
protected:
    PlayToTheEnd() { engine::Input::reset(); }
    ~PlayToTheEnd() override {
        engine::Input::reset();
        PainterScript::Instance = nullptr;
    }
    void open(const std::string& scene) { bootScene(scene, 3, 0.5); }
    json physics() { return state()["physics"]; }
    // Steps until the end panel shows, at most `seconds`.
    json untilEnded(double seconds) {
        json s = state();
        for (double t = 0; t < seconds && !s["end"]["ended"].get<bool>(); t += 0.25) {
            run("step 0.25");
            s = state();
        }
        return s;
    }
};

TEST_F(PlayToTheEnd, BoatsSteerAcrossTheLakeToTheDock) {
    open("boats");
    EXPECT_EQ(state()["end"]["goalShown"], true);
    EXPECT_EQ(state()["end"]["ended"], false);
    run("stick 0 -1");
    run("step 8");
    run("stick -1 0");
    const json s = untilEnded(10);
    ASSERT_EQ(s["end"]["ended"], true);
    EXPECT_EQ(s["end"]["won"], true);
    EXPECT_GT(s["end"]["time"].get<double>(), 5.0);
    EXPECT_EQ(s["end"]["best"], SceneRecord::Text(SceneRecord::Measure::Seconds, s["end"]["time"].get<float>()));
    EXPECT_GE(s["end"]["stars"].get<int>(), 1);
    EXPECT_EQ(s["physics"]["gates"], json({{"passed", 2}, {"of", 2}}));
    EXPECT_TRUE(run("press Next")["ok"]);
    run("step 0.1");
    EXPECT_EQ(state()["scene"], "pendulum");
}

TEST_F(PlayToTheEnd, BoatsReachingTheDockPastTheGatesDoNotWin) {
    open("boats");
    run("step 10");
    run("stick -1 0.5");  // along the north shore, west of both gates
    run("step 12");
    run("stick 0 -1");  // down the west shore into the dock
    run("step 8");
    const json s = state();
    const json at = s["physics"]["boats"][0]["position"];
    EXPECT_LT(at[0].get<double>(), -5.9);  // inside the dock's box
    EXPECT_LT(at[2].get<double>(), -3.4);
    EXPECT_EQ(s["physics"]["gates"]["passed"], 0);
    EXPECT_EQ(s["flags"]["finished"], false);
    EXPECT_EQ(s["end"]["ended"], false);
}

TEST_F(PlayToTheEnd, PendulumSwungAndReleasedIntoTheBasket) {
    open("pendulum");
    const json start = physics()["pendulums"][1];
    ASSERT_EQ(start["name"], "PendulumMiddle");
    const double px = start["pivotScreen"][0].get<double>(), py = start["pivotScreen"][1].get<double>();
    // The pivot slides along its beam: dragged right and up, it stays at the beam's height.
    run("down " + std::to_string(px) + " " + std::to_string(py));
    for (int i = 1; i <= 10; ++i) {
        run("move " + std::to_string(px + 6.0 * i) + " " + std::to_string(py - 10.0 * i));
        run("step 0.03");
    }
    run("up");
    const json moved = physics()["pendulums"][1];
    EXPECT_GT(moved["pivot"][0].get<double>(), 0.5);
    EXPECT_EQ(moved["pivot"][1], start["pivot"][1]);
    // Release as the bob swings through the bottom to the right.
    double before = -1.0;
    bool released = false;
    for (int i = 0; i < 300 && !released; ++i) {
        const json m = physics()["pendulums"][1];
        const double across = m["bob"][0].get<double>() - m["pivot"][0].get<double>();
        if (i > 5 && before < 0.0 && across >= 0.0) {
            ASSERT_TRUE(run("press Release")["ok"]);
            released = true;
        }
        before = across;
        run("step 0.02");
    }
    ASSERT_TRUE(released);
    const json s = untilEnded(5);
    ASSERT_EQ(s["end"]["ended"], true);
    EXPECT_EQ(s["end"]["won"], true);
    EXPECT_EQ(s["end"]["moves"], 1);  // one try
    EXPECT_EQ(s["end"]["stars"], 3);
}

TEST_F(PlayToTheEnd, PendulumMissLiesThenHangsAgainForAnotherTry) {
    open("pendulum");
    run("step 0.3");
    ASSERT_TRUE(run("press Release")["ok"]);  // early, on the way down: short of the basket
    run("step 0.5");
    EXPECT_EQ(physics()["pendulums"].size(), 2u);  // the middle one has let go
    run("step 2");
    const json m = physics()["pendulums"];
    ASSERT_EQ(m.size(), 3u);
    const double dx = m[1]["bob"][0].get<double>() - m[1]["pivot"][0].get<double>();
    const double dy = m[1]["bob"][1].get<double>() - m[1]["pivot"][1].get<double>();
    EXPECT_LE(std::sqrt(dx * dx + dy * dy), m[1]["ropeLength"].get<double>() + 1e-2);
    EXPECT_EQ(state()["end"]["ended"], false);
}

TEST_F(PlayToTheEnd, PaintInTheSquaresColourCoversItToTheShare) {
    open("paint");
    // The wrong paint covers nothing of the square.
    run("down 360 900");
    run("move 360 632");
    run("step 0.1");
    run("up");
    run("step 1.6");
    EXPECT_EQ(physics()["paint"]["covered"], 0.0);
    ASSERT_TRUE(run("press PaintBlue")["ok"]);
    EXPECT_EQ(physics()["paint"]["current"], 1);
    const int aims[][2] = {{360, 632}, {330, 632}, {390, 632}, {360, 610}, {360, 650}, {340, 620},
                           {380, 640}, {360, 632}, {350, 625}, {370, 640}, {345, 615}, {375, 645}};
    int throws = 1;
    for (const auto& aim : aims) {
        if (state()["end"]["ended"].get<bool>() || physics()["paint"]["covered"].get<double>() >= 0.4) break;
        run("down 360 900");
        run("move " + std::to_string(aim[0]) + " " + std::to_string(aim[1]));
        run("step 0.1");
        run("up");
        run("step 1.6");
        ++throws;
    }
    const json s = untilEnded(3);
    ASSERT_EQ(s["end"]["ended"], true);
    EXPECT_EQ(s["end"]["won"], true);
    EXPECT_EQ(s["end"]["moves"], throws);
    EXPECT_TRUE(run("press Retry")["ok"]);
    run("step 0.1");
    EXPECT_EQ(state()["end"]["ended"], false);
    EXPECT_EQ(physics()["paint"]["covered"], 0.0);
}

}  // namespace

namespace {

// The lake's walls hold the boat driven flat out into each of them for a minute.
TEST_F(PlayToTheEnd, BoatsStayInsideTheLakeDrivenIntoEveryWall) {
    const struct {
        const char* stick;
        const char* wall;
    } pushes[] = {{"1 0", "west"}, {"-1 0", "east"}, {"0 -1", "south"}, {"0 1", "north"}, {"1 1", "north-west corner"}};
    for (const auto& push : pushes) {
        SCOPED_TRACE(push.wall);
        open("boats");
        run("step 10");  // the river has carried the boat into the lake
        run(std::string("stick ") + push.stick);
        for (int second = 0; second < 60; ++second) {
            run("step 1");
            const json p = physics()["boats"][0]["position"];
            ASSERT_TRUE(p[0].get<double>() > -10.0 && p[0].get<double>() < 10.0) << second << " s: " << p;
            ASSERT_TRUE(p[2].get<double>() > -7.0 && p[2].get<double>() < 9.5) << second << " s: " << p;
            ASSERT_GT(p[1].get<double>(), -1.0) << second << " s: " << p;
        }
        run("stick release");
    }
}

}  // namespace

namespace {

// Back pauses every playground scene and puzzle with the garden's pause
// panel, and Back again resumes; the state lists the corner's pause button.
TEST_F(PlayToTheEnd, BackPausesAndResumesEveryScene) {
    for (const char* scene : {"ball", "jumper", "boats", "pendulum", "paint", "towers", "lock"}) {
        SCOPED_TRACE(scene);
        open(scene);
        json s = state();
        const auto named = [&s](const char* name) {
            return std::any_of(s["buttons"].begin(), s["buttons"].end(), [name](const json& b) { return b["name"] == name; });
        };
        EXPECT_TRUE(named("Pause"));
        ASSERT_TRUE(run("back")["ok"]);
        run("step 0.1");
        s = state();
        EXPECT_EQ(s["paused"], true);
        EXPECT_TRUE(named("Resume"));
        EXPECT_TRUE(named("Restart"));
        EXPECT_TRUE(named("Home"));
        ASSERT_TRUE(run("back")["ok"]);
        run("step 0.1");
        EXPECT_EQ(state()["paused"], false);
    }
}

// A win is kept as the scene's best and shows on its tile through the mode table.
TEST_F(PlayToTheEnd, TheBallsBestShowsOnItsTileAndASlowerWinKeepsIt) {
    const GameMode* physicsMode = FindGameMode("physics");
    ASSERT_NE(physicsMode, nullptr);
    ASSERT_TRUE(physicsMode->Badge);
    open("ball");
    EXPECT_EQ(physicsMode->Badge("ball"), "");
    const auto climb = [this](double pause) {
        for (const char* d : {"-1 1", "1 1", "-1 1", "1 1", "1 1", "1 1", "-1 1", "-1 1"}) {
            const json from = physics()["player"]["position"];
            run(std::string("stick ") + d);
            for (int i = 0; i < 60 && physics()["player"]["position"] == from; ++i) run("step 0.05");
            run("stick release");
            run("step " + std::to_string(1.2 + pause));
        }
        return untilEnded(5);
    };
    json s = climb(0.0);
    ASSERT_EQ(s["end"]["won"], true);
    EXPECT_EQ(s["end"]["newBest"], true);
    EXPECT_EQ(physicsMode->Badge("ball"), "best 9.6 s \u2605\u2605\u2605");
    ASSERT_TRUE(run("press Retry")["ok"]);
    run("step 0.1");
    s = climb(1.5);  // dawdling: slower, fewer stars
    ASSERT_EQ(s["end"]["won"], true);
    EXPECT_EQ(s["end"]["newBest"], false);
    EXPECT_LT(s["end"]["stars"].get<int>(), 3);
    EXPECT_EQ(s["end"]["best"], "9.6 s");
    EXPECT_EQ(physicsMode->Badge("ball"), "best 9.6 s \u2605\u2605\u2605");
    // With the end panel up, Back goes Home.
    ASSERT_TRUE(run("back")["ok"]);
    run("step 0.1");
    EXPECT_EQ(state()["scene"], "modes");
}

}  // namespace
