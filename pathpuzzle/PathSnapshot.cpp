/*
 * Fills one JSON section from which scripted play can read the puzzle as it stands. The component
 * subscribes when it is created; when the signal fires, the callback works down from the level's
 * identity to the controller, then to the blocks and their connectors. Several keys are left out
 * when the object behind them is absent, so a reader must test for them.
 */
#include "pathpuzzle/PathSnapshot.h"

#include <cmath>
#include <string>

#include "core/GameSnapshot.h"
#include "engine/camera/Camera.h"
#include "engine/input/Selectable.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Screen.h"
#include "pathpuzzle/GameWorld.h"
#include "pathpuzzle/LBConnector.h"
#include "pathpuzzle/LevelBlock.h"
#include "pathpuzzle/PathLevelFlow.h"
#include "pathpuzzle/PathLineLight.h"

using nlohmann::json;

namespace {

const char* StateName(GameWorld::State state) {
    switch (state) {
        case GameWorld::State::Waiting: return "Waiting";
        case GameWorld::State::Idle: return "Idle";
        case GameWorld::State::OnePicked: return "OnePicked";
        case GameWorld::State::Swapping: return "Swapping";
        case GameWorld::State::Solved: return "Solved";
        case GameWorld::State::Ended: return "Ended";
    }
    // Reached by a value that has no case above; it then reads as "Waiting".
    return "Waiting";
}

// Widens to double before scaling, so the stored value is the double nearest the short decimal:
// 12.34 becomes 12.3.
double Tenth(float v) { return std::round(double(v) * 10.0) / 10.0; }
double Hundredth(float v) { return std::round(double(v) * 100.0) / 100.0; }

json Vec(const glm::vec3& v) { return json::array({Hundredth(v.x), Hundredth(v.y), Hundredth(v.z)}); }

}  // namespace

void PathSnapshot::onCreate() {
    // The callback captures `this`, so the subscription must not outlive the component and is held
    // in a member.
    _section = GameSnapshot::Sections().subscribe([this](json& s) { Write(s); });
}

void PathSnapshot::Write(json& snapshot) const {
    json& path = snapshot["path"];
    path["level"] = LevelName;
    path["index"] = LevelIndex;
    // A refused level has no puzzle to describe, so the section ends after level, index and
    // errors.
    if (!Errors.empty()) {
        path["errors"] = Errors;
        return;
    }
    const GameWorld* world = GameWorld::_instance.get();
    if (!world) return;
    path["moves"] = world->Moves();
    if (const PathLevelFlow* flow = engine::Engine::current().scene().findComponent<PathLevelFlow>(true)) {
        path["par"] = flow->Par();
        path["stars"] = flow->Stars();
    }
    const PathLineLight* light = world->getComponent<PathLineLight>();
    if (light) {
        // The pieces on a joined-up chain (the glow), of all the level's pieces.
        path["segments"] = light->Pieces();
        path["litSegments"] = light->LitPieces();
    }
    path["busy"] = world->IsBusy();
    path["state"] = StateName(world->CurrentState());
    const engine::Camera* camera = engine::Camera::main();
    json blocks = json::array();
    for (const LevelBlock* block : world->Blocks()) {
        json b;
        b["name"] = block->object().name();
        const glm::vec3 centre = block->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f);  // its top face
        // Without a main camera the block has no "x" and "y", while its world-space values are
        // still written.
        if (camera) {
            const glm::vec2 p = camera->worldToReferencePixels(centre);
            b["x"] = Tenth(p.x);
            b["y"] = Tenth(p.y);
        }
        b["rest"] = Vec(block->StartPosition());
        b["status"] = block->Status;
        const engine::Selectable* selectable = block->Selectable();
        b["selectable"] = selectable && selectable->isActiveAndEnabled();
        b["picked"] = world->FirstBlock() == block;
        // Lit: its lines wear their colour's lit shade (a closed chain), not the unlit "Half" one.
        bool lit = !block->Connectors().empty();
        for (const LBConnector* c : block->Connectors()) {
            const engine::Renderer* line = c->Line.get();
            // A missing renderer or material gives an empty name, which fails the length test
            // below and makes the block unlit.
            const std::string name = line && line->sharedMaterial() ? line->sharedMaterial()->name() : "";
            // The length test must come first: on a name shorter than four characters the unsigned
            // subtraction would wrap around. One unlit line settles the block, so with two lit
            // lines and one ending in "Half" the result is false.
            lit = lit && name.size() >= 4 && name.compare(name.size() - 4, 4, "Half") != 0;
        }
        b["lit"] = lit;
        if (light) b["litSegments"] = light->LitPieces(*block);
        json connectors = json::array();
        for (const LBConnector* c : block->Connectors()) {
            connectors.push_back({{"color", BlockLineColorName(c->Color)},
                                  {"key", GameWorld::GetPathHash(*c)},
                                  {"position", Vec(c->transform().position())}});
        }
        b["connectors"] = std::move(connectors);
        blocks.push_back(std::move(b));
    }
    path["blocks"] = std::move(blocks);
}
