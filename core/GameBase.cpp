/*
 * Runs a level from start to end and tells the other parts of the game about it. Init prepares
 * events, options, sound and the level list. StartGame and EndGame each set the static flags
 * first, then raise their signal, call the canvas if one exists and report to analytics. A level
 * that has started cannot start again, even after EndGame, until ResetGame clears the flags.
 */
#include "core/GameBase.h"

#include "core/GameEvents.h"
#include "core/GameOptions.h"
#include "core/GameSound.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "garden/Garden.h"
#include "ui/UICanvas.h"

engine::Signal<> GameBase::GameStart;
engine::Signal<> GameBase::GameEnd;
bool GameBase::_levelStarted = false;
bool GameBase::_levelFinished = false;
bool GameBase::_levelSuccess = false;
std::optional<std::vector<std::string>> GameBase::_scenes;

namespace {

const char* const kPuzzleScene = "crop";

void playHaptic(engine::HapticEffect effect) {
    // Without an engine the effect is dropped, so the impact methods need no check of their own.
    if (!engine::Engine::exists()) return;
    // Desktop builds may have no haptics device at all.
    if (engine::Haptics* haptics = engine::Engine::current().services().haptics) haptics->play(effect);
}

}  // namespace

void GameBase::Init() {
    engine::Engine& engine = engine::Engine::current();
    engine::Application& app = engine.application();
    engine::logInfo("[game] init:" + app.version + "/" + app.platformVersion);
    app.targetFrameRate = 60;
    app.vSyncCount = 0;  // let the frame-rate target govern
    GameEvents::Init();
    GameOptions::Init();
    GameSound::CreatePersistent(engine);
    _scenes = std::vector<std::string>(kPathPuzzleLevels.begin(), kPathPuzzleLevels.end());
}

void GameBase::StartGame() {
    if (_levelStarted) return;
    _levelStarted = true;
    _levelFinished = false;
    GameStart.raise();
    if (UICanvas* canvas = UICanvas::_instance.get()) canvas->StartGame();
    GameEvents::TrackStartGame(GameOptions::LevelText());
}

void GameBase::EndGame(bool success, int score) {
    // An unstarted level may be ended; only a finished one absorbs the call.
    if (_levelFinished) return;
    // Set before GameEnd is raised, so a subscriber that calls EndGame again returns at the check
    // above.
    _levelFinished = true;
    if (EndlessMode()) {
        // An endless run always ends as a result worth showing, with its running score.
        _levelSuccess = true;
        // Replaces the caller's score for both the canvas and the analytics report below.
        score = GameOptions::LevelScore();
    } else {
        _levelSuccess = success;
    }
    GameEnd.raise();
    if (UICanvas* canvas = UICanvas::_instance.get()) canvas->FinishGame(success, score);
    GameEvents::TrackEndGame(GameOptions::LevelText(), success, score);
}

void GameBase::ResetGame() {
    _levelStarted = false;
    _levelFinished = false;
    _levelSuccess = false;
}

void GameBase::LoadLevel() { engine::Engine::current().loadScene(kPuzzleScene); }

bool GameBase::EndlessMode() {
    const Garden* garden = Garden::_instance.get();
    return garden && garden->EndlessMode;
}

bool GameBase::LevelNew() {
    // Before Init there is no list and every level counts as new. Levels count from 0, so with 24
    // names level 23 gives true and level 24 gives false.
    if (!_scenes) return true;
    return GameOptions::Level() < static_cast<int>(_scenes->size());
}

void GameBase::LightImpact() { playHaptic(engine::HapticEffect::LightImpact); }

void GameBase::HeavyImpact() { playHaptic(engine::HapticEffect::HeavyImpact); }

void GameBase::DoVibrate() {
    if (!GameOptions::Vibrate()) return;
    playHaptic(engine::HapticEffect::SoftImpact);
}

void GameBase::ResetForTests() {
    ResetGame();
    _scenes.reset();
    GameStart.clear();
    GameEnd.clear();
}
