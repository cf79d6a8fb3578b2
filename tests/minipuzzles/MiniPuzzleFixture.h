#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/CoreFixture.h"
#include "game/GameScenes.h"
#include "engine/camera/Camera.h"
#include "engine/input/TouchInput.h"
#include "engine/render/GlobalShaderValues.h"
#include "engine/ui/Screen.h"
#include "frontends/Automation.h"
#include "minipuzzles/LockGame.h"
#include "minipuzzles/TowerGoals.h"

// The mini puzzles on in-memory services, driven through the finger path and
// the scripted-play interface.
class MiniPuzzleTest : public CoreTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    MiniPuzzleTest() {
        engine::Screen::reset();
        engine::GlobalShaderValues::clear();
        TowerGoals::ForgetGoals();
        LockGame::ForgetStart();
        RegisterGameScenes(engine);
    }
    ~MiniPuzzleTest() override {
        engine::GlobalShaderValues::clear();
        TowerGoals::ForgetGoals();
        LockGame::ForgetStart();
    }

    void load(const std::string& scene, std::uint64_t seed = 3) {
        engine.random().setSeed(seed);
        engine.loadScene(scene);
        engine.step(kFrame);
    }
    void run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) engine.step(kFrame);
    }
    // A tap where the main camera shows `world`: down, a frame, up, a frame.
    void tapAt(const glm::vec3& world) {
        const glm::vec3 p = engine::Camera::main()->worldToScreen(world);
        engine.touch().fingerDown(1, {p.x, p.y});
        engine.step(kFrame);
        engine.touch().fingerUp(1);
        engine.step(kFrame);
    }
    nlohmann::json command(const std::string& line) { return nlohmann::json::parse(automation.execute(line)); }
    nlohmann::json state() { return command("state"); }
    // A scripted tap at a snapshot entry's screen point.
    void scriptedTap(const nlohmann::json& entry) {
        ASSERT_TRUE(command("down " + entry["x"].dump() + " " + entry["y"].dump())["ok"].get<bool>());
        command("step 0.0167");
        ASSERT_TRUE(command("up")["ok"].get<bool>());
        command("step 0.0167");
    }

    Automation automation{engine};
};
