/*
 * Builds the mode selection scene in code: a canvas with one panel of mode tiles, one grid panel
 * for each mode that has its own scenes, and a Back button. Positions are laid out for portrait
 * first, then a landscape place is given through Side. The builders hand their buttons and panels
 * to the UIModes component on the canvas, so that component must exist before they run.
 * Registration keeps the mode table inside the scene's build function.
 */
#include "ui/ModesScene.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/GameMode.h"
#include "engine/input/Selector.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LogConsole.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIBuilder.h"
#include "ui/UIModes.h"

namespace {

using engine::Color;
using engine::Object;

constexpr Color kBackdrop{0.49f, 0.76f, 0.35f, 1.0f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDisabledTile{0.62f, 0.64f, 0.62f, 1.0f};
constexpr float kTop = 210.0f;     // first row of tiles starts below the title
constexpr float kBottom = 1240.0f;
// On a landscape screen (720 units tall) the tiles stand in a wider grid
// under the title, across the whole width.
constexpr float kWideTop = 120.0f;
constexpr float kWideBottom = 705.0f;
constexpr float kWideMargin = 40.0f;

// A tile's labels and icon keep their place from its centre, so they follow
// the tile when a landscape place resizes it.
void FromCentre(Object& o) {
    // Turns a position measured from the parent's top-left corner into one from its centre: in a
    // 640 x 186 tile, (390, 93) becomes (70, 0). Call it once per object, while the parent still
    // has its portrait size; a second call would subtract the half size again.
    auto* r = o.getComponent<engine::RectTransform>();
    const auto* parent = o.transform().parent() ? o.transform().parent()->object().getComponent<engine::RectTransform>() : nullptr;
    if (!r || !parent) return;
    r->setAnchor({0.5f, 0.5f});
    r->setAnchoredPosition(r->anchoredPosition() - parent->sizeDelta() * 0.5f);
}

// The landscape grid: `count` tiles in `columns`, from kWideTop down.
struct WideGrid {
    int columns;
    float width, pitch;
    WideGrid(std::size_t count, int columns, float gap, float maxPitch) : columns(columns) {
        // Rounds up, so a partly filled last row still gets its height: 5 tiles in 2 columns make
        // 3 rows. `columns` must be above zero, as it divides here and below.
        const int rows = int((count + std::size_t(columns) - 1) / std::size_t(columns));
        // What the side margins and gaps leave, shared equally: 2 columns with a gap of 20 give
        // (1280 - 80 - 20) / 2 = 590.
        width = (1280.0f - 2.0f * kWideMargin - gap * float(columns - 1)) / float(columns);
        // Rows share the 585 units of height, up to `maxPitch`: 3 rows get 195 each. The pitch
        // includes the space between rows, so callers subtract the gap for a tile's height.
        pitch = std::min(maxPitch, (kWideBottom - kWideTop) / float(std::max(rows, 1)));
    }
    // The centre of tile i from the screen's top-left corner.
    glm::vec2 center(std::size_t i, float gap) const {
        // Tiles fill row by row. With 2 columns 590 wide, a gap of 20 and a pitch of 195, tile 3
        // is in column 1, row 1, centred at (945, 412.5).
        const int column = int(i % std::size_t(columns));
        const int row = int(i / std::size_t(columns));
        return {kWideMargin + width * 0.5f + float(column) * (width + gap), kWideTop + pitch * (float(row) + 0.5f)};
    }
};

// A tile colour for each mode, in table order; later rows reuse them.
constexpr Color kTileColors[] = {
    {0.3f, 0.62f, 0.32f, 1.0f}, {0.22f, 0.5f, 0.72f, 1.0f}, {0.9f, 0.55f, 0.2f, 1.0f},
    {0.62f, 0.38f, 0.7f, 1.0f}, {0.85f, 0.36f, 0.36f, 1.0f},
};

engine::Image& Shape(UIBuilder& ui, Object& parent, const char* name, glm::vec2 center, glm::vec2 size, Color color,
                     const char* sprite) {
    engine::Image& image = ui.Box(name, parent, center, size, color);
    image.setSprite(sprite);
    return image;
}

// The mode's icon, drawn from discs and rounded boxes inside a 120 x 120 square.
void DrawIcon(UIBuilder& ui, Object& parent, const std::string& icon, glm::vec2 c, Color tile) {
    // The shapes are placed inside this holder, so moving the holder carries the whole icon
    // without touching its parts.
    Object& holder = ui.Element("Icon", parent, c, {120.0f, 120.0f});
    const glm::vec2 m{60.0f, 60.0f};
    if (icon == "sprout") {
        Shape(ui, holder, "Pot", m + glm::vec2(0, 32), {70, 40}, {0.62f, 0.42f, 0.25f, 1}, "round");
        Shape(ui, holder, "Stem", m + glm::vec2(0, -2), {10, 50}, {0.2f, 0.45f, 0.18f, 1}, "round");
        Shape(ui, holder, "LeafL", m + glm::vec2(-20, -26), {40, 26}, {0.55f, 0.85f, 0.35f, 1}, "circle");
        Shape(ui, holder, "LeafR", m + glm::vec2(20, -32), {40, 26}, {0.55f, 0.85f, 0.35f, 1}, "circle");
    } else if (icon == "infinity") {
        for (float side : {-1.0f, 1.0f}) {
            Shape(ui, holder, "Ring", m + glm::vec2(side * 24, 0), {60, 60}, kWhite, "circle");
            // A ring is a white disc with a smaller disc in the tile's colour on top, so `tile`
            // must match the real background, greyed tiles included. The hole starts 8 from the
            // middle and the other disc ends at 6, so neither hole cuts the other ring.
            Shape(ui, holder, "Hole", m + glm::vec2(side * 24, 0), {32, 32}, tile, "circle");
        }
    } else if (icon == "path") {
        Shape(ui, holder, "Line", m, {96, 12}, {0.98f, 0.85f, 0.3f, 1}, "round");
        for (float x : {-38.0f, 0.0f, 38.0f}) Shape(ui, holder, "Block", m + glm::vec2(x, 0), {30, 30}, kWhite, "round");
    } else if (icon == "ball") {
        Shape(ui, holder, "Ground", m + glm::vec2(0, 44), {100, 10}, kWhite, "round");
        Shape(ui, holder, "Ball", m + glm::vec2(0, -4), {64, 64}, {0.98f, 0.85f, 0.3f, 1}, "circle");
        Shape(ui, holder, "Shine", m + glm::vec2(-14, -18), {16, 16}, kWhite, "circle");
    } else {  // "dial" and anything new: a dial with its pointer
        Shape(ui, holder, "Dial", m, {92, 92}, kWhite, "circle");
        Shape(ui, holder, "Face", m, {72, 72}, tile, "circle");
        // Ticks go right, below and left, since y grows downward; the top is left to the pointer.
        for (const glm::vec2 tick : {glm::vec2(27, 0), glm::vec2(0, 27), glm::vec2(-27, 0)}) {
            Shape(ui, holder, "Tick", m + tick, {8, 8}, kWhite, "circle");
        }
        Shape(ui, holder, "Knob", m, {22, 22}, kWhite, "circle");
        Shape(ui, holder, "Pointer", m + glm::vec2(0, -14), {8, 26}, kWhite, "round");
    }
}

// Makes a label from a scene name: "level-2_b" becomes "Level 2 b". The cast to unsigned char
// matters because toupper is undefined for negative char values.
std::string Caption(std::string scene) {
    std::replace(scene.begin(), scene.end(), '-', ' ');
    std::replace(scene.begin(), scene.end(), '_', ' ');
    if (!scene.empty()) scene[0] = char(std::toupper(static_cast<unsigned char>(scene[0])));
    return scene;
}

// One big tile per mode, stacked down the screen.
void ModeTiles(UIBuilder& ui, Object& frame, UIModes& modes, const std::vector<GameMode>& rows,
               const engine::Engine& engine) {
    // Tiles share the 1030 units between kTop and kBottom, at most 210 each: 4 rows get 210, 5 get
    // 206. An empty table counts as one row to avoid dividing by zero.
    const float pitch = std::min(210.0f, (kBottom - kTop) / float(std::max<std::size_t>(rows.size(), 1)));
    const float wideGap = 20.0f;
    const WideGrid wide(rows.size(), 2, wideGap, 200.0f);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GameMode& mode = rows[i];
        const bool open = mode.Available(engine);
        const Color tileColor = open ? kTileColors[i % std::size(kTileColors)] : kDisabledTile;
        const glm::vec2 center{360.0f, kTop + pitch * (float(i) + 0.5f)};
        const glm::vec2 size{640.0f, pitch - 24.0f};
        engine::Button& button = ui.MakeButton(mode.Name, frame, "", center, size, tileColor);
        button.setInteractable(open);
        Object& tile = button.object();
        DrawIcon(ui, tile, mode.Icon, {95.0f, size.y * 0.5f}, tileColor);
        // The title sits on the tile's middle line, or 22 higher when "coming soon" needs the
        // space beneath it.
        ui.Label("Title", tile, mode.Title, 44.0f, {390.0f, size.y * 0.5f - (open ? 0.0f : 22.0f)}, {440.0f, 60.0f}, kWhite);
        if (!open) ui.Label("Soon", tile, "coming soon", 30.0f, {390.0f, size.y * 0.5f + 30.0f}, {440.0f, 40.0f}, kWhite);
        // Must follow the icon and labels, since it converts only the children that exist by now.
        // The icon's own shapes are not direct children and stay put in their holder.
        for (engine::Transform* child : tile.transform().children()) FromCentre(child->object());
        ui.Side(tile, {0.0f, 0.0f}, wide.center(i, wideGap), {wide.width, wide.pitch - wideGap});
        // The last field is the entry scene for a mode without a scene list, and empty for a mode
        // that gets a grid.
        modes.TileButtons.push_back({engine::Handle<engine::Button>(&button), mode.Name, mode.Scenes.empty() ? mode.EntryScene : ""});
    }
}

// The grid of a mode's own scenes, each tile with its progress line.
void SceneGrid(UIBuilder& ui, Object& root, UIModes& modes, const GameMode& mode, std::size_t index,
               const engine::Engine& engine) {
    engine::CanvasGroup& panel = ui.Panel("Grid_" + mode.Name, root);
    Object& frame = ui.Frame("Frame", panel.object());
    ui.Side(ui.Label("Title", frame, mode.Title, 52.0f, {360.0f, 130.0f}, {440.0f, 70.0f}, uicolors::kInk).object(), {0.5f, 0.0f},
            {0.0f, 62.0f});
    const std::size_t count = mode.Scenes.size();
    // More scenes mean more, narrower columns: up to 6 use 2, up to 12 use 3, beyond that 4. Seven
    // scenes give 3 columns, each (640 - 40) / 3 = 200 wide.
    const int columns = count <= 6 ? 2 : (count <= 12 ? 3 : 4);
    const int rows = int((count + std::size_t(columns) - 1) / std::size_t(columns));
    const float gap = 20.0f;
    const float width = (640.0f - gap * float(columns - 1)) / float(columns);
    const float pitch = std::min(200.0f, (kBottom - kTop) / float(std::max(rows, 1)));
    // `index` is the mode's row in the table, so the grid repeats the colour of that mode's open
    // tile.
    const Color color = kTileColors[index % std::size(kTileColors)];
    // Landscape doubles the columns but never exceeds the tile count, so 3 scenes fill one row of
    // 3 rather than leaving a fourth column empty. `count` must not be zero, or the grid would
    // have no columns to divide by.
    const WideGrid wide(count, std::min<int>(int(count), columns * 2), gap, 200.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& scene = mode.Scenes[i];
        const bool open = engine.hasScene(scene);
        const int column = int(i % std::size_t(columns));
        const int row = int(i / std::size_t(columns));
        const glm::vec2 center{40.0f + width * 0.5f + float(column) * (width + gap), kTop + pitch * (float(row) + 0.5f)};
        const glm::vec2 size{width, pitch - gap};
        engine::Button& button = ui.MakeButton(scene, frame, "", center, size, open ? color : kDisabledTile);
        button.setInteractable(open);
        // Badge is optional, and is asked only for scenes the engine has.
        const std::string badge = open && mode.Badge ? mode.Badge(scene) : std::string();
        // The title is centred only when no second line follows; a badge or "coming soon" moves it
        // up by 18.
        const float labelY = size.y * 0.5f - (badge.empty() && open ? 0.0f : 18.0f);
        ui.Label("Title", button.object(), Caption(scene), 34.0f, {size.x * 0.5f, labelY}, {size.x - 16.0f, 44.0f}, kWhite);
        const std::string under = open ? badge : std::string("coming soon");
        if (!under.empty()) {
            ui.Label("Badge", button.object(), under, 26.0f, {size.x * 0.5f, size.y * 0.5f + 24.0f}, {size.x - 16.0f, 34.0f}, kWhite);
        }
        for (engine::Transform* child : button.transform().children()) FromCentre(child->object());
        ui.Side(button.object(), {0.0f, 0.0f}, wide.center(i, gap), {wide.width, wide.pitch - gap});
        modes.TileButtons.push_back({engine::Handle<engine::Button>(&button), mode.Name, scene});
    }
    modes.Grids.push_back({mode.Name, engine::Handle<engine::CanvasGroup>(&panel)});
}

}  // namespace

void BuildModesScene(engine::Scene& scene, const std::vector<GameMode>& rows) {
    scene.createObject("Selector").addComponent<engine::Selector>();
    scene.createObject("LogConsole").addComponent<engine::LogConsole>();
    UIBuilder ui{scene};
    Object& root = ui.CanvasRoot("Canvas");
    // Created before the other panels so that it lies behind them.
    ui.Panel("Backdrop", root).object().addComponent<engine::Image>().setColor(kBackdrop);
    auto& modes = root.addComponent<UIModes>();

    engine::CanvasGroup& tiles = ui.Panel("Tiles", root);
    Object& frame = ui.Frame("Frame", tiles.object());
    ui.Side(ui.Label("Title", frame, "HARVEST DAY", 60.0f, {360.0f, 110.0f}, {600.0f, 80.0f}, uicolors::kInk).object(),
            {0.5f, 0.0f}, {0.0f, 62.0f});
    ModeTiles(ui, frame, modes, rows, scene.engine());
    modes.Tiles = &tiles;

    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Modes without scenes get no grid, which also keeps SceneGrid from being called with a
        // count of zero.
        if (!rows[i].Scenes.empty()) SceneGrid(ui, root, modes, rows[i], i, scene.engine());
    }
    // Back has its own frame beside the panels, so it belongs to neither the tiles nor a single
    // grid.
    Object& corner = ui.Frame("CornerFrame", root);
    modes.Back = &ui.MakeButton("Back", corner, "Back", {90.0f, 62.0f}, {140.0f, 92.0f}, uicolors::kGreyButton, 32.0f);
    ui.Side(modes.Back->object(), {0.0f, 0.0f}, {92.0f, 62.0f});
}

void RegisterModesScenes(engine::Engine& engine, std::vector<GameMode> modes) {
    // The function owns the table, so the caller's may go away. Building only reads it, so the
    // scene can be built again.
    engine.registerScene(kModesScene, [modes = std::move(modes)](engine::Scene& scene) { BuildModesScene(scene, modes); });
}
