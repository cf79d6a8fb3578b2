#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class Button;
}

// The front door ("modes" scene): a tile for every row of the mode table. A
// tile whose mode is not available reads "coming soon" and takes no clicks;
// a mode with scenes of its own opens their grid (Back returns to the
// tiles); any other tile loads the mode's entry scene.
class UIModes : public engine::Component {
public:
    struct Tile {
        engine::Handle<engine::Button> Button;
        std::string Mode;   // the row's Name
        std::string Scene;  // the scene it loads; empty: opens the mode's grid
    };
    struct Grid {
        std::string Mode;
        engine::Handle<engine::CanvasGroup> Panel;
    };

    // Set in the scene.
    engine::Handle<engine::CanvasGroup> Tiles;
    engine::Handle<engine::Button> Back;
    std::vector<Tile> TileButtons;
    std::vector<Grid> Grids;

    // The mode whose grid shows, or empty on the tiles.
    const std::string& OpenMode() const { return _open; }
    void Open(const std::string& mode);
    void Close();

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void Show();

    std::string _open;
    std::vector<engine::Subscription> _clicks;
};
