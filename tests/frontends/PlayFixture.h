#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/CResources.h"
#include "core/GameBase.h"
#include "core/GameEvents.h"
#include "core/GameOptions.h"
#include "engine/scene/Log.h"
#include "frontends/AutoPlayer.h"
#include "frontends/Automation.h"
#include "frontends/GameSession.h"

namespace testsupport {

// Whole runs of the game in memory, played through the scripted-play
// commands. The game's process-wide state is put back to a fresh start
// around every test, since a test binary plays many sessions.
class PlayTest : public ::testing::Test {
protected:
    PlayTest() {
        resetGameState();
        engine::Log::instance().memory().clear();
    }
    ~PlayTest() override {
        automation.reset();
        session.reset();
        resetGameState();
    }

    static void resetGameState() {
        GameBase::ResetForTests();
        GameOptions::ResetForTests();
        GameEvents::ResetForTests();
        CResources::ClearCache();
    }

    // Boots a fresh session (replacing any earlier one) and lets the hand deal.
    void boot(int level, std::uint64_t seed, bool endless = false) {
        SessionOptions o;
        o.seed = seed;
        o.level = level;
        o.endless = endless;
        start(o, 0.1);
    }

    // Boots a fresh session in `scene` (replacing any earlier one), then
    // plays `settle` seconds.
    void bootScene(const std::string& scene, std::uint64_t seed, double settle) {
        SessionOptions o;
        o.seed = seed;
        o.scene = scene;
        start(o, settle);
    }

    void start(SessionOptions options, double settle) {
        automation.reset();
        session.reset();
        resetGameState();
        engine::Log::instance().memory().clear();
        options.inMemory = true;
        session = std::make_unique<GameSession>(options);
        session->boot();
        automation = std::make_unique<Automation>(session->engine());
        if (settle > 0) run("step " + std::to_string(settle));
    }

    // Boots `level` with seeds 1, 2, ... until the autoplayer's outcome is
    // `won`; the seed search keeps the tests independent of the game's exact draws.
    AutoPlayer::LevelResult playUntil(int level, bool won, bool endless = false) {
        AutoPlayer::LevelResult result;
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            boot(level, seed, endless);
            result = AutoPlayer(*automation).playLevel();
            if (result.finished && result.success == won) return result;
        }
        ADD_FAILURE() << "no seed in 1..40 " << (won ? "won" : "lost") << " level " << level;
        return result;
    }

    nlohmann::json run(const std::string& command) { return nlohmann::json::parse(automation->execute(command)); }
    nlohmann::json state() { return run("state"); }

    // Taps an end-panel button and checks that the scene came back fresh for
    // `level` (counted from 0): stored, labelled, flags idle. Returns the state.
    nlohmann::json pressForFreshLevel(const std::string& button, int level) {
        const nlohmann::json answer = run("press " + button);
        EXPECT_TRUE(answer["ok"]) << answer.dump();
        run("step 0.1");
        const nlohmann::json s = state();
        EXPECT_EQ(s["scene"], "crop");
        EXPECT_EQ(s["options"]["level"], level);
        EXPECT_EQ(session->store().getInt("Level"), level);
        EXPECT_EQ(s["flags"], nlohmann::json({{"started", false}, {"finished", false}, {"success", false}}));
        EXPECT_EQ(s["canvas"]["texts"]["Level"], "LEVEL " + std::to_string(level + 1));
        EXPECT_EQ(s["board"]["popCount"], 0);
        return s;
    }

    static bool contains(const nlohmann::json& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
    static bool logged(const std::string& text) { return engine::Log::instance().memory().contains(text); }
    static int logCount(const std::string& text) {
        int n = 0;
        for (const std::string& line : engine::Log::instance().memory().texts()) n += line == text;
        return n;
    }
    static std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const engine::LogLine& line : engine::Log::instance().memory().lines()) {
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        }
        return out;
    }

    // The progression events recorded so far, without their time stamps.
    std::vector<nlohmann::json> progression() const {
        std::vector<nlohmann::json> out;
        for (nlohmann::json e : session->recordedAnalytics()->events()) {
            if (e["kind"] != "progression") continue;
            e.erase("time");
            e.erase("kind");
            out.push_back(e);
        }
        return out;
    }

    std::unique_ptr<GameSession> session;
    std::unique_ptr<Automation> automation;
};

}  // namespace testsupport
