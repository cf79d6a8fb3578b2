#include "pathpuzzle/PathLevelFlow.h"

#include "core/GameBase.h"
#include "core/GameMode.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "pathpuzzle/GameWorld.h"
#include "pathpuzzle/PathProgress.h"

std::string PathLevelFlow::NextScene(const std::string& level) {
    for (std::size_t i = 0; i + 1 < kPathPuzzleLevels.size(); ++i) {
        if (level == kPathPuzzleLevels[i]) return kPathPuzzleLevels[i + 1];
    }
    return kModesScene;
}

void PathLevelFlow::GoHome() {
    engine::Engine& engine = engine::Engine::current();
    // Until the front door is there, the game's own start stands in for it.
    engine.loadScene(engine.hasScene(kModesScene) ? kModesScene : "start");
    GameBase::LightImpact();
}

void PathLevelFlow::onCreate() {
    if (engine::Button* play = Play.get()) {
        _onPlay = play->clicked.subscribe([] {
            if (GameWorld* world = GameWorld::_instance.get()) world->StartGame();
        });
    }
    if (engine::Button* next = Next.get()) {
        _onNext = next->clicked.subscribe([this] {
            const std::string scene = NextScene(LevelName);
            if (scene == kModesScene) {
                GoHome();
                return;
            }
            engine::Engine::current().loadScene(scene);
            GameBase::LightImpact();
        });
    }
    if (engine::Button* home = Home.get()) _onHome = home->clicked.subscribe([] { GoHome(); });
    _onGameEnd = GameBase::GameEnd.subscribe([this] { OnGameEnd(); });
}

void PathLevelFlow::OnGameEnd() {
    const GameWorld* world = GameWorld::_instance.get();
    if (!world || !GameBase::LevelSuccess()) return;
    const int moves = world->Moves();
    PathProgress::Record(LevelName, moves);
    if (engine::Text* text = EndMoves.get()) text->setText("Solved in " + std::to_string(moves) + (moves == 1 ? " move" : " moves"));
    if (engine::Text* text = EndBest.get()) text->setText("Best: " + std::to_string(PathProgress::Best(LevelName)));
}

void PathLevelFlow::onUpdate() {
    const GameWorld* world = GameWorld::_instance.get();
    if (!world || world->Moves() == _shownMoves) return;
    _shownMoves = world->Moves();
    if (engine::Text* text = Moves.get()) text->setText("Moves: " + std::to_string(_shownMoves));
}
