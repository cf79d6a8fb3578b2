/*
 * Listens for the end of the game and, on success, spawns one confetti effect under the main
 * camera and one here.
 */
#include "physics/Finish.h"

#include "core/CResources.h"
#include "core/GameBase.h"
#include "engine/camera/Camera.h"

void Finish::onCreate() {
    object().setTag("Finish");
    _onGameEnd = GameBase::GameEnd.subscribe([this] { OnGameEnd(); });
}

void Finish::OnGameEnd() {
    if (!GameBase::LevelSuccess()) return;
    // Without a main camera, only the burst at the finish appears.
    if (engine::Camera* camera = engine::Camera::main()) {
        CResources::Instantiate("FX/FinalConfetti", camera->transform().position(), glm::quat(1, 0, 0, 0),
                                &camera->transform());
    }
    CResources::Instantiate("FX/ExitConfetti", transform().position());
}
