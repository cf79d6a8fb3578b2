/*
 * Ties a level scene's buttons and labels to the running GameWorld and carries a win into stored
 * progress. Pressing Play finds the par from the mixed layout and then starts the game; onUpdate
 * keeps the moves label in step, and the game-end signal turns moves and par into stars. FindPar
 * sets _par, which the label, the stars and the end panel then read. A par of zero or less means
 * there is nothing to compare the moves with.
 */
#include "pathpuzzle/PathLevelFlow.h"

#include <algorithm>

#include "core/GameBase.h"
#include "core/GameMode.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "pathpuzzle/GameWorld.h"
#include "pathpuzzle/LevelBlock.h"
#include "pathpuzzle/PathLevelList.h"
#include "pathpuzzle/PathLevelSolver.h"
#include "pathpuzzle/PathProgress.h"

namespace {

constexpr std::size_t kParSearchStates = 4000;  // layouts the par's search may visit (a few milliseconds)

}  // namespace

std::string PathLevelFlow::NextScene(const std::string& level) {
    // Stopping one short of the end keeps i + 1 in range, so the last level and a name not in the
    // list both fall through to the level list.
    for (std::size_t i = 0; i + 1 < kPathPuzzleLevels.size(); ++i) {
        if (level == kPathPuzzleLevels[i]) return kPathPuzzleLevels[i + 1];
    }
    return kPathLevelListScene;
}

void PathLevelFlow::GoHome() {
    engine::Engine& engine = engine::Engine::current();
    // Until the front door is there, the game's own start stands in for it.
    engine.loadScene(engine.hasScene(kModesScene) ? kModesScene : "start");
    GameBase::LightImpact();
}

void PathLevelFlow::onCreate() {
    if (engine::Button* play = Play.get()) {
        _onPlay = play->clicked.subscribe([this] {
            FindPar();
            if (GameWorld* world = GameWorld::_instance.get()) world->StartGame();
        });
    }
    if (engine::Button* next = Next.get()) {
        _onNext = next->clicked.subscribe([this] {
            engine::Engine::current().loadScene(NextScene(LevelName));
            GameBase::LightImpact();
        });
    }
    if (engine::Button* home = Home.get()) _onHome = home->clicked.subscribe([] { GoHome(); });
    const auto toLevels = [] {
        engine::Engine::current().loadScene(kPathLevelListScene);
        GameBase::LightImpact();
    };
    if (engine::Button* b = Levels.get()) _onLevels = b->clicked.subscribe(toLevels);
    if (engine::Button* b = EndLevels.get()) _onEndLevels = b->clicked.subscribe(toLevels);
    _onGameEnd = GameBase::GameEnd.subscribe([this] { OnGameEnd(); });
}

// With a par of 4, up to 4 moves give three stars, 5 to 8 give two and 9 give one. A par of zero
// or less gives three whatever the moves.
int PathLevelFlow::StarsFor(int moves, int par) {
    if (par <= 0 || moves <= par) return 3;
    return moves <= 2 * par ? 2 : 1;
}

// The fewest swaps from the mix as it stands; a search small enough for a
// frame (bigger levels take the cycle bound, an upper bound).
void PathLevelFlow::FindPar() {
    const GameWorld* world = GameWorld::_instance.get();
    const PathLevelSolver* solver = Solver.get();
    // A par once found is kept, so pressing Play again does not search again or change it.
    if (!world || !solver || _par >= 0) return;
    PathLevelSolver::Layout layout(solver->Cells(), -1);
    // Blocks register in file order, so the n-th registered block is the file's n-th.
    const auto& blocks = world->Blocks();
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const glm::vec3 rest = blocks[b]->StartPosition();
        const int cell = solver->CellAt(rest.x, rest.z);
        if (cell >= 0) layout[std::size_t(cell)] = int(b);
    }
    // LeastSwaps answers -1 when no solved layout can be reached. Raising that to 0 hides the par
    // from the labels and still marks the search as done.
    _par = std::max(0, solver->LeastSwaps(layout, kParSearchStates).swaps);
    // Makes the next onUpdate rewrite the label with the par, even though the move count has not
    // changed.
    _shownMoves = -1;
}

void PathLevelFlow::OnGameEnd() {
    const GameWorld* world = GameWorld::_instance.get();
    if (!world || !GameBase::LevelSuccess()) return;
    const int moves = world->Moves();
    _stars = StarsFor(moves, _par);
    // Recorded before Best is read below, so the end panel's line can take this run into account.
    PathProgress::Record(LevelName, moves, _stars);
    if (engine::Text* text = EndMoves.get()) text->setText("Moves: " + std::to_string(moves));
    if (engine::Text* text = EndBest.get()) {
        std::string line = "Best: " + std::to_string(PathProgress::Best(LevelName));
        if (_par > 0) line += "    Par: " + std::to_string(_par);
        text->setText(line);
    }
    for (int i = 0; i < 3; ++i) {
        if (engine::Text* star = EndStars[std::size_t(i)].get()) {
            star->setColor(i < _stars ? engine::Color(1.0f, 0.78f, 0.16f, 1.0f) : engine::Color(0.78f, 0.76f, 0.7f, 1.0f));
        }
    }
}

void PathLevelFlow::onUpdate() {
    const GameWorld* world = GameWorld::_instance.get();
    if (!world || world->Moves() == _shownMoves) return;
    _shownMoves = world->Moves();
    std::string line = "Moves: " + std::to_string(_shownMoves);
    if (_par > 0) line += " / par " + std::to_string(_par);
    if (engine::Text* text = Moves.get()) text->setText(line);
}
