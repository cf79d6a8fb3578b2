#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Button;
class CanvasGroup;
class Scene;
}  // namespace engine

// The path puzzle's own screen, after the modes screen: the 24 levels in play
// order, each tile with its number, name, stars and best, and a padlock on
// the levels not reached yet (PathProgress::IsOpen). An open tile plays its
// level; Back (or the Back key) returns to the modes. The first visit after
// the last level is solved shows a card that says so ("PathAllShown" keeps
// that it has been seen).
class PathLevelList : public engine::Component {
public:
    struct Tile {
        engine::Handle<engine::Button> Button;
        std::string Level;
    };

    // Set in the scene.
    std::vector<Tile> Tiles;
    engine::Handle<engine::Button> Back;
    engine::Handle<engine::CanvasGroup> List;       // the tiles, Back and the title
    engine::Handle<engine::CanvasGroup> AllSolved;  // the card for a finished list
    engine::Handle<engine::Button> AllSolvedClose;

    // Builds the screen into `scene`, from the progress as it stands.
    static void Build(engine::Scene& scene);

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void ShowAllSolved(bool show);

    std::vector<engine::Subscription> _clicks;
};

// The scene name of the level list; the modes screen's path tile loads it.
inline constexpr const char* kPathLevelListScene = "pathpuzzle";
