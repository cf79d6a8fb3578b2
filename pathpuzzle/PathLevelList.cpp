/*
 * Builds the level list screen from stored progress and then runs it. Build creates the canvas, a
 * tile for each level and the all-solved card, and stores handles to them in the component;
 * onCreate subscribes to the buttons through those handles and decides whether the card opens
 * first. The tiles are laid out once, so their colours, stars and padlocks show the progress at
 * the time of building. The list and the card take turns: ShowAllSolved switches both together,
 * and the Back key acts on whichever is showing.
 */
#include "pathpuzzle/PathLevelList.h"

#include <algorithm>
#include <cctype>

#include "core/GameBase.h"
#include "core/GameMode.h"
#include "engine/input/Input.h"
#include "engine/input/Selector.h"
#include "engine/platform/Services.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LogConsole.h"
#include "engine/ui/Text.h"
#include "pathpuzzle/PathProgress.h"
#include "ui/UIBuilder.h"

namespace {

using engine::Color;
using engine::Object;

constexpr Color kBackdrop{0.42f, 0.68f, 0.36f, 1.0f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kOpenTile{0.9f, 0.55f, 0.2f, 1.0f};       // the modes screen's path tile colour
constexpr Color kSolvedTile{0.78f, 0.45f, 0.14f, 1.0f};   // a shade deeper once solved
constexpr Color kLockedTile{0.6f, 0.63f, 0.6f, 1.0f};
constexpr Color kStarOn{1.0f, 0.86f, 0.25f, 1.0f};
constexpr Color kStarOff{1.0f, 1.0f, 1.0f, 0.35f};
constexpr const char* kSeenKey = "PathAllShown";

constexpr int kColumns = 4;
constexpr float kTop = 250.0f;  // the first row starts below the title and the count
// The rows share the height from kTop to kBottom, so a longer level list gives shorter tiles and
// not a longer page.
constexpr float kBottom = 1250.0f;
constexpr float kGap = 16.0f;
// On a landscape screen: twice the columns, the same tiles, under the title.
constexpr int kWideColumns = 8;
constexpr float kWideGap = 8.0f;
constexpr float kWideTop = 150.0f;
constexpr float kWidePitch = 185.0f;

std::string Caption(std::string name) {
    // toupper needs a value in the unsigned char range, and a plain char may be negative, hence
    // the cast. Only the first letter changes: "river2" becomes "River2".
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// A padlock of a ring and a body, drawn at `c` in the tile.
void Padlock(UIBuilder& ui, Object& tile, glm::vec2 c) {
    // The shackle's hole and the keyhole are painted in kLockedTile, so they look cut out only on
    // a tile of that same colour. The body overlaps the lower 11 units of the shackle, from -5 to
    // 6 around `c`, which joins the two shapes.
    ui.Box("Shackle", tile, c + glm::vec2(0.0f, -10.0f), {28.0f, 32.0f}, kWhite).setSprite("circle");
    ui.Box("ShackleHole", tile, c + glm::vec2(0.0f, -8.0f), {14.0f, 18.0f}, kLockedTile).setSprite("circle");
    ui.Box("Body", tile, c + glm::vec2(0.0f, 8.0f), {38.0f, 26.0f}, kWhite).setSprite("round");
    ui.Box("Keyhole", tile, c + glm::vec2(0.0f, 7.0f), {7.0f, 12.0f}, kLockedTile).setSprite("round");
}

// The three stars under a solved tile: earned ones gold, the rest faint.
void Stars(UIBuilder& ui, Object& tile, glm::vec2 c, int stars) {
    for (int i = 0; i < 3; ++i) {
        // The offsets come to -32, 0 and 32, so the row is centred on `c`.
        ui.Label("Star" + std::to_string(i), tile, "\u2605", 30.0f, c + glm::vec2(32.0f * float(i - 1), 0.0f),
                 {32.0f, 34.0f}, i < stars ? kStarOn : kStarOff);
    }
}

void LevelTiles(UIBuilder& ui, Object& frame, PathLevelList& list) {
    // Rounds up so that a part-filled last row still counts: 24 levels give 6 rows, 25 would give
    // 7.
    const int rows = int((kPathPuzzleLevels.size() + kColumns - 1) / kColumns);
    const float width = (640.0f - kGap * float(kColumns - 1)) / float(kColumns);
    const float pitch = (kBottom - kTop) / float(rows);
    for (std::size_t i = 0; i < kPathPuzzleLevels.size(); ++i) {
        const std::string level = kPathPuzzleLevels[i];
        const bool open = PathProgress::IsOpen(i);
        const bool solved = PathProgress::Best(level) > 0;
        const int column = int(i % kColumns);
        const int row = int(i / kColumns);
        // With 24 levels the width is 148 and the pitch about 166.7, so the first tile is centred
        // near (114, 333.3) and the next column lies 164 further right. Taking kGap off the pitch
        // for the height leaves the same gap between rows as between columns.
        const glm::vec2 centre{40.0f + width * 0.5f + float(column) * (width + kGap), kTop + pitch * (float(row) + 0.5f)};
        const glm::vec2 size{width, pitch - kGap};
        engine::Button& button =
            ui.MakeButton(level, frame, "", centre, size, !open ? kLockedTile : (solved ? kSolvedTile : kOpenTile));
        // A locked tile also goes into Tiles and gets a click handler in onCreate, which does not
        // check the progress again, so this call is what sets it apart from an open one.
        button.setInteractable(open);
        Object& tile = button.object();
        const float mid = size.x * 0.5f;
        ui.Label("Number", tile, std::to_string(i + 1), 44.0f, {mid, 34.0f}, {size.x - 10.0f, 50.0f}, kWhite);
        ui.Label("Name", tile, Caption(level), 28.0f, {mid, 76.0f}, {size.x - 10.0f, 34.0f}, kWhite);
        if (!open) {
            Padlock(ui, tile, {mid, size.y - 26.0f});
        } else if (solved) {
            Stars(ui, tile, {mid, size.y - 26.0f}, PathProgress::Stars(level));
        } else {
            ui.Label("New", tile, "play", 26.0f, {mid, size.y - 26.0f}, {size.x - 10.0f, 32.0f}, kWhite);
        }
        // Centres eight tiles of the portrait width across 1280: 8 * 148 plus 7 * 8 is 1240, which
        // leaves 20 on each side. Column and row are counted anew for this layout, so index 9
        // moves from column 1, row 2 to column 1, row 1.
        const float wideLeft = (1280.0f - float(kWideColumns) * width - float(kWideColumns - 1) * kWideGap) * 0.5f;
        const int wideColumn = int(i % kWideColumns);
        const int wideRow = int(i / kWideColumns);
        ui.Side(tile, {0.0f, 0.0f},
                {wideLeft + width * 0.5f + float(wideColumn) * (width + kWideGap), kWideTop + kWidePitch * (float(wideRow) + 0.5f)});
        list.Tiles.push_back({engine::Handle<engine::Button>(&button), level});
    }
}

int TotalStars() {
    int total = 0;
    for (const char* level : kPathPuzzleLevels) total += PathProgress::Stars(level);
    return total;
}

void AllSolvedCard(UIBuilder& ui, Object& root, PathLevelList& list) {
    engine::CanvasGroup& panel = ui.Panel("AllSolved", root);
    Object& frame = ui.Frame("Frame", panel.object(), 620.0f);  // whole in the middle of a landscape screen
    ui.Box("Card", frame, {360.0f, 620.0f}, {620.0f, 560.0f}, uicolors::kCard);
    ui.Label("Title", frame, "EVERY PATH JOINED!", 50.0f, {360.0f, 420.0f}, {580.0f, 70.0f}, uicolors::kInk);
    ui.Label("Line", frame, "All " + std::to_string(kPathPuzzleLevels.size()) + " levels solved", 34.0f,
             {360.0f, 500.0f}, {580.0f, 46.0f}, uicolors::kInk);
    // Three stars a level, so 24 levels make 72.
    const int most = int(kPathPuzzleLevels.size()) * 3;
    ui.Label("Stars", frame, "\u2605 " + std::to_string(TotalStars()) + " of " + std::to_string(most), 44.0f,
             {360.0f, 580.0f}, {580.0f, 60.0f}, {0.85f, 0.6f, 0.05f, 1.0f});
    ui.Label("Hint", frame, "Play any level again for more stars", 28.0f, {360.0f, 650.0f}, {580.0f, 40.0f},
             uicolors::kInk);
    list.AllSolvedClose = &ui.MakeButton("Levels", frame, "Levels", {360.0f, 780.0f}, {320.0f, 100.0f}, uicolors::kGreenButton);
    list.AllSolved = &panel;
}

}  // namespace

void PathLevelList::Build(engine::Scene& scene) {
    scene.createObject("Selector").addComponent<engine::Selector>();
    scene.createObject("LogConsole").addComponent<engine::LogConsole>();
    UIBuilder ui{scene};
    Object& root = ui.CanvasRoot("Canvas");
    ui.Panel("Backdrop", root).object().addComponent<engine::Image>().setColor(kBackdrop);
    // The component is added before its tiles and buttons exist, and the code below fills its
    // handles. They must be set by the time onCreate runs, because it skips a handle that is empty
    // and that button would then do nothing.
    auto& list = root.addComponent<PathLevelList>();

    engine::CanvasGroup& levels = ui.Panel("List", root);
    list.List = &levels;
    Object& frame = ui.Frame("Frame", levels.object());
    ui.Side(ui.Label("Title", frame, "PATH PUZZLE", 56.0f, {400.0f, 110.0f}, {460.0f, 76.0f}, uicolors::kInk).object(),
            {0.5f, 0.0f}, {0.0f, 48.0f});
    const std::string count = PathProgress::AllSolved()
                                  ? "All solved  \u2605 " + std::to_string(TotalStars())
                                  : std::to_string(PathProgress::SolvedCount()) + " of " +
                                        std::to_string(kPathPuzzleLevels.size()) + " solved";
    ui.Side(ui.Label("Count", frame, count, 32.0f, {400.0f, 180.0f}, {460.0f, 44.0f}, uicolors::kInk).object(), {0.5f, 0.0f},
            {0.0f, 106.0f});
    LevelTiles(ui, frame, list);
    list.Back = &ui.MakeButton("Back", frame, "Back", {90.0f, 62.0f}, {140.0f, 92.0f}, uicolors::kGreyButton, 32.0f);
    ui.Side(list.Back->object(), {0.0f, 0.0f}, {92.0f, 62.0f});
    AllSolvedCard(ui, root, list);
}

void PathLevelList::onCreate() {
    for (const Tile& tile : Tiles) {
        engine::Button* b = tile.Button.get();
        if (!b) continue;
        // The handler keeps its own copy of the level name, so it does not depend on the Tiles
        // entry staying in place.
        _clicks.push_back(b->clicked.subscribe([level = tile.Level] {
            GameBase::LightImpact();
            engine::Engine::current().loadScene(level);
        }));
    }
    if (engine::Button* b = Back.get()) {
        _clicks.push_back(b->clicked.subscribe([] {
            GameBase::LightImpact();
            engine::Engine::current().loadScene(kModesScene);
        }));
    }
    if (engine::Button* b = AllSolvedClose.get()) _clicks.push_back(b->clicked.subscribe([this] { ShowAllSolved(false); }));

    engine::KeyValueStore* store = engine::Engine::current().services().store;
    // Without a store there is nowhere to keep that the card has been seen, so it is not shown at
    // all. The check also covers the setInt below, since firstTime can only be true with a store.
    const bool firstTime = PathProgress::AllSolved() && store && !store->hasKey(kSeenKey);
    // Called with false as well, so that the card and the list start in opposite states on each
    // visit.
    ShowAllSolved(firstTime);
    if (firstTime) store->setInt(kSeenKey, 1);
}

void PathLevelList::onUpdate() {
    if (!engine::Input::backPressed()) return;
    const engine::CanvasGroup* card = AllSolved.get();
    // Back closes an open card first; it takes another press to leave for the modes screen.
    if (card && card->object().activeSelf()) {
        ShowAllSolved(false);
        return;
    }
    engine::Engine::current().loadScene(kModesScene);
}

void PathLevelList::ShowAllSolved(bool show) {
    // The card stands in for the tiles while it shows.
    if (engine::CanvasGroup* card = AllSolved.get()) card->object().setActive(show);
    if (engine::CanvasGroup* tiles = List.get()) tiles->object().setActive(!show);
}
