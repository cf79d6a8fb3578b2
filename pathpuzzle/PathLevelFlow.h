#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class PathLevelSolver;

// A level scene's way in and out: "Play" starts the controller, the moves
// labels follow it, a solved level is stored as progress, "Next" loads the
// next level of the list (the level list after the last one), "Home" the
// modes scene, "Levels" and the end panel's "Home" the level list. When play starts it finds the level's par, the fewest swaps
// from this mix (exact for small levels, else the cycle bound), shows the
// moves against it, and gives one to three stars at the end: three within
// par, two within twice par, one otherwise.
class PathLevelFlow : public engine::Component {
public:
    std::string LevelName;
    int LevelIndex = 0;
    engine::Handle<engine::Button> Play;
    engine::Handle<engine::Button> Next;
    engine::Handle<engine::Button> Home;       // to the modes screen (the error panel)
    engine::Handle<engine::Button> Levels;     // to the level list (the menu)
    engine::Handle<engine::Button> EndLevels;  // to the level list (the end panel)
    engine::Handle<engine::Text> Moves;     // during play
    engine::Handle<engine::Text> EndMoves;  // on the end panel
    engine::Handle<engine::Text> EndBest;
    std::array<engine::Handle<engine::Text>, 3> EndStars;
    std::shared_ptr<const PathLevelSolver> Solver;  // set in the scene: the level's own model

    static int StarsFor(int moves, int par);
    int Par() const { return _par; }      // -1 before play starts
    int Stars() const { return _stars; }  // 0 before the level is solved

    // The scene "Next" loads after `level` is solved: the next level in play
    // order, or the level list after the last one (its card tells when every
    // level is solved).
    static std::string NextScene(const std::string& level);
    static void GoHome();

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void OnGameEnd();
    void FindPar();
    void ShowMoves();

    int _shownMoves = -1;
    int _par = -1;
    int _stars = 0;
    engine::Subscription _onPlay;
    engine::Subscription _onNext;
    engine::Subscription _onHome;
    engine::Subscription _onLevels;
    engine::Subscription _onEndLevels;
    engine::Subscription _onGameEnd;
};
