#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../PlayFixture.h"
#include "MonkeyChecks.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"

namespace {

long EnvLong(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atol(value) : fallback;
}

// A seeded stream of what a restless player does: fingers down, dragged and
// lifted anywhere, taps on the buttons that take clicks, short waits, and the
// app losing and regaining focus. Replays exactly from its seed.
class Monkey {
public:
    Monkey(engine::Engine& engine, Automation& automation, std::uint64_t seed)
        : engine_(engine), automation_(automation), random_(seed) {}

    // One event; true when it let time pass (the moment to check invariants).
    bool act() {
        const int roll = pick(0, 99);
        if (roll < 30) return finger();
        if (roll < 42) return lift();
        if (roll < 54) return tap();
        if (roll < 58) return focus();
        if (roll < 64) return drag();
        return wait();
    }

    std::string lastAnswer;

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    void send(const std::string& line) { lastAnswer = automation_.execute(line); }

    bool finger() {
        // Mostly on the 720 x 1280 screen, sometimes just off it.
        const int x = pick(-40, 760), y = pick(-40, 1320);
        send(std::string(down_ ? "move " : "down ") + std::to_string(x) + " " + std::to_string(y));
        down_ = true;
        return false;
    }
    bool lift() {
        if (down_) send("up");
        down_ = false;
        return false;
    }
    bool tap() {
        lift();
        std::vector<std::string> names;
        for (engine::Scene* scene : {&engine_.scene(), &engine_.persistentScene()})
            for (engine::Button* b : scene->findComponents<engine::Button>())
                if (b->acceptsClicks()) names.push_back(b->object().name());
        if (names.empty()) return wait();
        send("press " + names[std::size_t(pick(0, int(names.size()) - 1))]);
        return true;
    }
    bool focus() {
        // What the window does on focus loss: fingers lifted, clock paused, analytics told.
        lift();
        paused_ = !paused_;
        engine_.time().paused = paused_;
        GameEvents::TrackApplicationPause(paused_);
        return false;
    }
    // A drag between two things the scene shows: every object in the state
    // snapshot with screen "x" and "y" (the hand, fields, bombs, blocks...).
    bool drag() {
        lift();
        std::vector<std::pair<double, double>> points;
        collect(nlohmann::json::parse(automation_.execute("state")), points);
        if (points.size() < 2) return wait();
        const auto from = points[std::size_t(pick(0, int(points.size()) - 1))];
        const auto to = points[std::size_t(pick(0, int(points.size()) - 1))];
        send("down " + std::to_string(from.first) + " " + std::to_string(from.second));
        send("step 0.05");
        send("move " + std::to_string((from.first + to.first) / 2) + " " + std::to_string((from.second + to.second) / 2));
        send("step 0.05");
        send("move " + std::to_string(to.first) + " " + std::to_string(to.second));
        send("step 0.05");
        send("up");
        send("step 0.05");
        return true;
    }
    static void collect(const nlohmann::json& node, std::vector<std::pair<double, double>>& points) {
        if (node.is_object()) {
            auto x = node.find("x"), y = node.find("y");
            if (x != node.end() && y != node.end() && x->is_number() && y->is_number())
                points.emplace_back(x->get<double>(), y->get<double>());
            for (const auto& item : node.items()) collect(item.value(), points);
        } else if (node.is_array()) {
            for (const auto& item : node) collect(item, points);
        }
    }

    bool wait() {
        send("step " + std::to_string(pick(1, 4) / 60.0));
        return true;
    }

    engine::Engine& engine_;
    Automation& automation_;
    std::mt19937_64 random_;
    bool down_ = false;
    bool paused_ = false;
};

class MonkeyTest : public testsupport::PlayTest, public ::testing::WithParamInterface<int> {
protected:
    static constexpr long kSnapshotEvery = 50;

    // Plays `events` monkey events in `scene`; returns the first failure ("" when none).
    std::string play(const std::string& scene, std::uint64_t seed, long events) {
        bootScene(scene, seed, 0);
        Monkey monkey(session->engine(), *automation, seed);
        std::vector<std::string> problems;
        nlohmann::json state;
        long checkpoints = 0;
        for (long i = 0; i < events; ++i) {
            if (!monkey.act()) continue;
            problems.clear();
            checkGeneric(monkey.lastAnswer, problems);
            const std::string active = session->engine().activeSceneName();
            const auto& checks = MonkeyCheck::registry();
            // The full snapshot is the expensive part; it is taken (and checked) every kSnapshotEvery steps.
            if (++checkpoints % kSnapshotEvery == 1) {
                const std::string answer = automation->execute("state");
                checkGeneric(answer, problems);
                if (problems.empty()) state = nlohmann::json::parse(answer);
            }
            if (auto it = checks.find(active); it != checks.end())
                for (const auto& check : it->second) check(session->engine(), state, problems);
            if (!problems.empty()) {
                return "scene " + scene + " (now " + active + "), seed " + std::to_string(seed) + ", event " +
                       std::to_string(i) + ": " + problems.front() +
                       " (replay: HARVEST_MONKEY_SCENE=" + scene + " HARVEST_MONKEY_SEED=" + std::to_string(seed) +
                       " HARVEST_MONKEY_EVENTS=" + std::to_string(i + 1) + ")";
            }
        }
        // The whole state answers as valid JSON at the end, whatever happened.
        problems.clear();
        checkGeneric(automation->execute("state"), problems);
        return problems.empty() ? "" : "scene " + scene + ", seed " + std::to_string(seed) + ", at the end: " +
                                           problems.front();
    }

    static void checkGeneric(const std::string& answer, std::vector<std::string>& problems) {
        if (!nlohmann::json::accept(answer)) problems.push_back("an answer is not JSON: " + answer.substr(0, 200));
        else if (!nlohmann::json::parse(answer).is_object()) problems.push_back("an answer is not an object");
    }
};

// Events per scene in the test command. Under the sanitizers a scene plays
// about twenty times slower (some 100 s for 100,000 events on a loaded
// 2-core machine), which a suite of many scenes cannot afford: there the
// short form is 5,000 events per scene, and the release build plays the
// full 100,000.
#if HARVEST_SANITIZE
constexpr long kShortFormEvents = 5000;
#else
constexpr long kShortFormEvents = 100000;
#endif

// Every registered scene gets a monkey run with the generic invariants, plus
// those its own checks add. Short form here (HARVEST_MONKEY_EVENTS overrides);
// scripts/long-tests.sh runs 1,000,000 per scene under the sanitizers.
// The scenes are dealt round-robin to kShards tests, so ctest -j plays them side by side.
constexpr int kShards = 8;

TEST_P(MonkeyTest, EveryRegisteredSceneSurvivesRandomPlay) {
    const long events = EnvLong("HARVEST_MONKEY_EVENTS", kShortFormEvents);
    const std::uint64_t seed = std::uint64_t(EnvLong("HARVEST_MONKEY_SEED", 1));
    const char* only = std::getenv("HARVEST_MONKEY_SCENE");
    std::vector<std::string> scenes;
    {
        SessionOptions o;
        o.inMemory = true;
        GameSession lister(o);
        scenes = lister.engine().sceneNames();
    }
    ASSERT_FALSE(scenes.empty());
    for (std::size_t index = 0; index < scenes.size(); ++index) {
        const std::string& scene = scenes[index];
        if (only && *only ? scene != only : int(index % kShards) != GetParam()) continue;
        if (only && *only && GetParam() != 0) continue;
        const auto start = std::chrono::steady_clock::now();
        const std::string failure = play(scene, seed, events);
        EXPECT_EQ(failure, "");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("[monkey] %-14s %ld events, seed %llu, %zu own checks, %s, %.1f s\n", scene.c_str(), events,
                    static_cast<unsigned long long>(seed), MonkeyCheck::registry().count(scene) ? MonkeyCheck::registry()[scene].size() : 0,
                    failure.empty() ? "ok" : "FAILED", seconds);
        automation.reset();
        session.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, MonkeyTest, ::testing::Range(0, kShards));

}  // namespace
