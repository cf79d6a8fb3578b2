#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/camera/Camera.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Screen.h"
#include "pathpuzzle/GameWorld.h"
#include "pathpuzzle/LBConnector.h"
#include "pathpuzzle/LevelBlock.h"
#include "pathpuzzle/PathLevel.h"
#include "pathpuzzle/PathPuzzleScene.h"

// Path-puzzle levels built from a level description in code, on in-memory
// services, played through the real finger path.
class PathTest : public CoreTest {
public:

    struct C {
        BlockLineColor color;
        float x, z;  // block-local
    };

    // A block on grid cell (cx, cz) of spacing 2, one line piece per connector.
    static PathLevel::Block Block(const std::string& name, int cx, int cz, const std::vector<C>& connectors) {
        PathLevel::Block b;
        b.Name = name;
        b.Position = {2.0f * float(cx), 0.0f, 2.0f * float(cz)};
        for (const C& c : connectors) {
            b.Connectors.push_back({c.color, {c.x, c.z}, int(b.Lines.size())});
            b.Lines.push_back({c.color, {c.x, c.z}, {0.0f, 0.0f}});
        }
        return b;
    }

    static PathLevel Level(std::vector<PathLevel::Block> blocks, bool autoMix = false) {
        PathLevel level;
        level.Name = "test";
        level.AutoMix = autoMix;
        level.OnEndHideConn = false;
        level.OnEndHideBase = false;
        level.LightUpTime = 0.0f;  // the end plays at once; the light-up's own test turns it on
        level.Blocks = std::move(blocks);
        return level;
    }

protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    PathTest() { engine::Screen::reset(); }

    // Loads the level and runs its first frame (the mix, when on).
    GameWorld& load(const PathLevel& level, std::uint64_t seed = 1) {
        level_ = level;
        engine.random().setSeed(seed);
        engine.registerScene("test", [this](engine::Scene& scene) { BuildPathLevel(scene, level_, 0); });
        engine.loadScene("test");
        // A load asked for during play lands at the end of a frame; the next one starts it.
        engine.step(kFrame);
        engine.step(kFrame);
        return *GameWorld::_instance.get();
    }

    LevelBlock& block(const std::string& name) { return *engine.scene().findIncludingInactive(name)->getComponent<LevelBlock>(); }

    void step(float seconds = kFrame) { engine.step(seconds); }
    void run(double seconds) {
        for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) engine.step(kFrame);
    }

    // A tap on the block's top face: finger down for a frame, then up.
    void tap(const std::string& name) {
        const glm::vec3 top = block(name).transform().position() + glm::vec3(0.0f, 0.5f, 0.0f);
        const glm::vec3 p = engine::Camera::main()->worldToScreen(top);
        engine.touch().fingerDown(0, {p.x, p.y});
        step();
        engine.touch().fingerUp(0);
        step();
    }

    PathLevel level_;
};
