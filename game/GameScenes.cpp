/*
 * Gives the engine the loader scene, the scenes of each mode and the start-up hook.
 */
#include "game/GameScenes.h"

#include "core/GameBase.h"
#include "core/GameLoader.h"
#include "engine/scene/Engine.h"
#include "game/GameModes.h"
#include "garden/CropScene.h"
#include "minipuzzles/MiniPuzzleScenes.h"
#include "pathpuzzle/PathPuzzleScene.h"
#include "physics/PhysicsScenes.h"
#include "ui/ModesScene.h"

void RegisterGameScenes(engine::Engine& engine) {
    engine.registerScene("start", [](engine::Scene& scene) {
        scene.createObject("GameLoader").addComponent<GameLoader>();
    });
    RegisterCropScenes(engine);
    // The table is a static inside GameModes(), so it outlives this call and the registered
    // scenes.
    RegisterModesScenes(engine, GameModes());
    RegisterPathPuzzleScenes(engine);
    RegisterPhysicsScenes(engine);
    RegisterMiniPuzzleScenes(engine);
    engine.setStartupHook(&GameBase::Init);
}
