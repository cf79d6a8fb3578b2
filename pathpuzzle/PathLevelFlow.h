#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// A level scene's way in and out: "Play" starts the controller, the moves
// labels follow it, a solved level is stored as progress, "Next" loads the
// next level of the list (the modes scene after the last one), "Home" the
// modes scene.
class PathLevelFlow : public engine::Component {
public:
    std::string LevelName;
    int LevelIndex = 0;
    engine::Handle<engine::Button> Play;
    engine::Handle<engine::Button> Next;
    engine::Handle<engine::Button> Home;
    engine::Handle<engine::Text> Moves;     // during play
    engine::Handle<engine::Text> EndMoves;  // on the end panel
    engine::Handle<engine::Text> EndBest;

    // The scene after `level` in play order ("modes" after the last one).
    static std::string NextScene(const std::string& level);
    static void GoHome();

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void OnGameEnd();

    int _shownMoves = -1;
    engine::Subscription _onPlay;
    engine::Subscription _onNext;
    engine::Subscription _onHome;
    engine::Subscription _onGameEnd;
};
