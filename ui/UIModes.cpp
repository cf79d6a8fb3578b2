/*
 * Switches one scene between a page of tiles and the grids of single modes. The state is _open,
 * empty for the tiles; Open and Close change it, and Show then makes the panels match.
 */
#include "ui/UIModes.h"

#include "core/GameBase.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

void UIModes::onCreate() {
    for (const Tile& tile : TileButtons) {
        engine::Button* b = tile.Button.get();
        if (!b) continue;
        // The click handler keeps its own copies, so it does not depend on TileButtons staying
        // put.
        const std::string mode = tile.Mode;
        const std::string scene = tile.Scene;
        _clicks.push_back(b->clicked.subscribe([this, mode, scene] {
            GameBase::LightImpact();
            if (scene.empty()) Open(mode);
            else engine::Engine::current().loadScene(scene);
        }));
    }
    if (engine::Button* b = Back.get()) _clicks.push_back(b->clicked.subscribe([this] { Close(); }));
    Show();
}

void UIModes::onUpdate() {
    if (engine::Input::backPressed() && !_open.empty()) Close();
}

void UIModes::Open(const std::string& mode) {
    _open = mode;
    Show();
}

void UIModes::Close() {
    _open.clear();
    Show();
}

void UIModes::Show() {
    bool gridShown = false;
    for (const Grid& grid : Grids) {
        engine::CanvasGroup* panel = grid.Panel.get();
        if (!panel) continue;
        const bool show = grid.Mode == _open;
        gridShown = gridShown || show;
        panel->object().setActive(show);
    }
    // A mode with no grid panel falls back to the tiles; this must precede the two lines below,
    // which read _open.
    if (!gridShown) _open.clear();
    if (engine::CanvasGroup* tiles = Tiles.get()) tiles->object().setActive(_open.empty());
    if (engine::Button* b = Back.get()) b->object().setActive(!_open.empty());
}
