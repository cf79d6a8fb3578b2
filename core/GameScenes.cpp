#include "core/GameScenes.h"

#include "core/GameBase.h"
#include "core/GameLoader.h"
#include "engine/Engine.h"

void RegisterGameScenes(engine::Engine& engine) {
    engine.registerScene("start", [](engine::Scene& scene) {
        scene.createObject("GameLoader").addComponent<GameLoader>();
    });
    engine.registerScene("crop", [](engine::Scene& /*scene*/) {
        // The level flags outlive scene loads; every load of the puzzle scene
        // ("next", "retry") begins a fresh level, before any touch can start it.
        GameBase::ResetGame();
        // FIXME: the board, hand and canvas arrive with the puzzle's own tasks.
    });
    engine.setStartupHook(&GameBase::Init);
}
