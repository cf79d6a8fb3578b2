/*
 * Builds the corner button and its panels in code, and runs pausing, settings and the way home
 * from them. Add creates the objects and stores handles to them; onCreate then subscribes to the
 * buttons and hides the panels. From there clicks and the Back key lead to the same methods, and
 * onUpdate keeps the corner button in step with the state. Pausing goes through SetPaused, so the
 * engine's flag, the analytics report and the selectors change together.
 */
#include "ui/UIPauseMenu.h"

#include <cstddef>
#include <string>

#include "core/GameBase.h"
#include "core/GameEvents.h"
#include "core/GameMode.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIBuilder.h"
#include "ui/UIEndPanel.h"
#include "ui/UIMenuControls.h"

namespace {

// With the frame 720 wide, the button's right edge is at 652 + 46 = 698, 22 short of the side.
// CornerSideCenter keeps that 22: for a width of 92 it gives -22 - 46 = -68, measured from the
// right.
constexpr glm::vec2 kCornerCenter{652.0f, 62.0f};
constexpr glm::vec2 kCornerSize{92.0f, 92.0f};
// On a landscape screen the corner button keeps to the screen's top-right
// corner, as far from its edges as in portrait.
glm::vec2 CornerSideCenter(float width) { return {-22.0f - width * 0.5f, 62.0f}; }
constexpr int kPauseCanvasOrder = 10;

engine::Button& PauseCorner(UIBuilder& ui, engine::Object& frame) {
    engine::Button& button = ui.MakeButton("Pause", frame, "", kCornerCenter, kCornerSize, uicolors::kGreyButton);
    // Two bars, the sign every player reads as pause.
    ui.Box("BarL", button.object(), {34.0f, 46.0f}, {14.0f, 44.0f}, {1, 1, 1, 1});
    ui.Box("BarR", button.object(), {58.0f, 46.0f}, {14.0f, 44.0f}, {1, 1, 1, 1});
    return button;
}

constexpr engine::Color kOpaqueCard{0.98f, 0.96f, 0.9f, 1.0f};

// A full-screen shade over the scene with a card in the middle of the reference frame.
engine::CanvasGroup& ShadedPanel(UIBuilder& ui, engine::Object& root, const std::string& name, engine::Object*& frame,
                                 float cardTop, float cardBottom) {
    engine::CanvasGroup& panel = ui.Panel(name, root);
    panel.object().addComponent<engine::Image>().setColor(uicolors::kShade);
    // The shade takes every tap that misses the panel's buttons, so nothing under it is pressed.
    panel.object().addComponent<engine::Button>();
    // The card stays whole in the middle of a landscape screen.
    frame = &ui.Frame("Frame", panel.object(), (cardTop + cardBottom) * 0.5f);
    // Edges of 280 and 980 give a centre at 630 and a height of 700; the frame is given the same
    // centre.
    ui.Box("Card", *frame, {360.0f, (cardTop + cardBottom) * 0.5f}, {560.0f, cardBottom - cardTop}, kOpaqueCard);
    return panel;
}

engine::Button& Switch(UIBuilder& ui, engine::Object& frame, const std::string& name, glm::vec2 center, glm::vec2 size,
                       engine::Handle<engine::Text>& label) {
    engine::Button& b = ui.MakeButton(name, frame, "", center, size, uicolors::kGreyButton, 32.0f);
    // The button starts with no text: UIMenuControls::Refresh writes it through this handle, so
    // the caller passes the label field that goes with the button.
    label = b.object().getComponentInChildren<engine::Text>(true);
    return b;
}

engine::CanvasGroup& BuildPausePanel(UIBuilder& ui, engine::Object& root, UIPauseMenu& menu) {
    engine::Object* frame = nullptr;
    // At most 720 units tall, so it shows whole on a phone held on its side.
    engine::CanvasGroup& panel = ShadedPanel(ui, root, "PausePanel", frame, 280.0f, 980.0f);
    ui.Label("Title", *frame, "PAUSED", 56.0f, {360.0f, 340.0f}, {500.0f, 70.0f}, uicolors::kInk);
    menu.ResumeButton = &ui.MakeButton("Resume", *frame, "Resume", {360.0f, 445.0f}, {380.0f, 100.0f}, uicolors::kGreenButton);
    menu.RestartButton = &ui.MakeButton("Restart", *frame, "Restart", {360.0f, 557.0f}, {380.0f, 100.0f}, uicolors::kOrangeButton);
    menu.HomeButton = &ui.MakeButton("Home", *frame, "Home", {360.0f, 669.0f}, {380.0f, 100.0f}, uicolors::kGreyButton);
    auto& switches = panel.object().addComponent<UIMenuControls>();
    switches.Sound = &Switch(ui, *frame, "PauseSound", {245.0f, 783.0f}, {220.0f, 96.0f}, switches.SoundLabel);
    switches.Vibrate = &Switch(ui, *frame, "PauseVibrate", {475.0f, 783.0f}, {220.0f, 96.0f}, switches.VibrateLabel);
    // UIMenuControls wires this button: it finds the menu in the scene and calls OpenSettings, so
    // the menu's own onCreate does not subscribe to it.
    switches.Settings = &ui.MakeButton("Settings", *frame, "Settings", {360.0f, 899.0f}, {300.0f, 96.0f}, uicolors::kGreyButton, 32.0f);
    return panel;
}

engine::CanvasGroup& BuildSettingsPanel(UIBuilder& ui, engine::Object& root, UIPauseMenu& menu) {
    engine::Object* frame = nullptr;
    engine::CanvasGroup& panel = ShadedPanel(ui, root, "SettingsPanel", frame, 270.0f, 960.0f);
    ui.Label("Title", *frame, "SETTINGS", 56.0f, {360.0f, 325.0f}, {500.0f, 70.0f}, uicolors::kInk);
    auto& switches = panel.object().addComponent<UIMenuControls>();
    // Two to a row where they fit, so the card stays under 720 units tall and
    // shows whole on a phone held on its side.
    switches.Sound = &Switch(ui, *frame, "SettingsSound", {245.0f, 420.0f}, {220.0f, 90.0f}, switches.SoundLabel);
    switches.Vibrate = &Switch(ui, *frame, "SettingsVibrate", {475.0f, 420.0f}, {220.0f, 90.0f}, switches.VibrateLabel);
    switches.Shapes = &Switch(ui, *frame, "SettingsShapes", {360.0f, 522.0f}, {450.0f, 90.0f}, switches.ShapesLabel);
    menu.SettingsExport = &ui.MakeButton("SettingsExport", *frame, "Export progress", {230.0f, 624.0f}, {250.0f, 90.0f}, uicolors::kGreyButton, 28.0f);
    menu.SettingsImport = &ui.MakeButton("SettingsImport", *frame, "Import progress", {490.0f, 624.0f}, {250.0f, 90.0f}, uicolors::kGreyButton, 28.0f);
    menu.SettingsNote = &ui.Label("SettingsNote", *frame, "", 24.0f, {360.0f, 718.0f}, {520.0f, 80.0f}, uicolors::kInk);
    menu.SettingsStorage = &ui.Label("SettingsStorage", *frame, "", 24.0f, {360.0f, 790.0f}, {520.0f, 50.0f}, uicolors::kInk);
    menu.SettingsClose = &ui.MakeButton("SettingsClose", *frame, "Close", {360.0f, 890.0f}, {300.0f, 90.0f}, uicolors::kGreenButton);
    return panel;
}

// The card has room for about this many characters of the note's size a line.
constexpr std::size_t kNoteLineChars = 44;

// Lines of at most `width` characters, broken after a space or a '/' (a
// folder's path has no spaces), else hard.
std::string Wrapped(const std::string& text, std::size_t width) {
    // For "ab cd/ef" and a width of 4, the search goes back from index 3 to the space at 2 and
    // takes "ab", then from index 6 to the '/' at 5 and takes "cd/"; "ef" fits and ends the text.
    // The space at a break is dropped, the '/' kept.
    std::string out;
    std::size_t start = 0;
    while (text.size() - start > width) {
        std::size_t cut = text.find_last_of(" /", start + width - 1);
        // With no break inside this line, cut at full width. Either way cut is at least start, so
        // each pass moves on, given a width of 1 or more.
        if (cut == std::string::npos || cut < start) cut = start + width - 1;
        const bool space = text[cut] == ' ';
        out += text.substr(start, cut - start + (space ? 0 : 1)) + "\n";
        start = cut + 1;
    }
    return out + text.substr(start);
}

// A note waiting for a settings panel to show it (ShowInSettings).
std::string& PendingNote() {
    // One slot that outlasts a scene: a newer note replaces one not yet shown, and empty means
    // none is waiting.
    static std::string note;
    return note;
}

// May be null, so the callers test it before use.
engine::ProgressTransfer* Progress() { return engine::Engine::current().services().progress; }

}  // namespace

UIPauseMenu& UIPauseMenu::Add(engine::Scene& scene) { return Add(scene, Options{}); }

UIPauseMenu& UIPauseMenu::Add(engine::Scene& scene, Options options) {
    // Fields first, then creation, also when called outside a scene builder.
    engine::Engine::ConstructionScope scope(scene.engine());
    UIBuilder ui{scene};
    engine::Object& root = ui.CanvasRoot("PauseCanvas", kPauseCanvasOrder);
    auto& menu = root.addComponent<UIPauseMenu>();
    menu.Settings = options;
    engine::Object& frame = ui.Frame("CornerFrame", root);
    // This style ends here with the panels and their buttons unset; the methods below test those
    // handles, so one component serves both styles.
    if (options.Style == Kind::Home) {
        menu.Corner = &ui.MakeButton("Home", frame, "Home", kCornerCenter, {120.0f, kCornerSize.y}, uicolors::kGreyButton, 30.0f);
        ui.Side(menu.Corner->object(), {1.0f, 0.0f}, CornerSideCenter(120.0f));
        return menu;
    }
    menu.Corner = &PauseCorner(ui, frame);
    ui.Side(menu.Corner->object(), {1.0f, 0.0f}, CornerSideCenter(kCornerSize.x));
    menu.Panel = &BuildPausePanel(ui, root, menu);
    menu.SettingsPanel = &BuildSettingsPanel(ui, root, menu);
    return menu;
}

void UIPauseMenu::onCreate() {
    if (engine::Button* b = Corner.get()) {
        _onCorner = b->clicked.subscribe([this] {
            if (Settings.Style == Kind::Home) Home();
            else Pause();
        });
    }
    if (engine::Button* b = ResumeButton.get()) _onResume = b->clicked.subscribe([this] { Resume(); });
    if (engine::Button* b = RestartButton.get()) _onRestart = b->clicked.subscribe([this] { Restart(); });
    if (engine::Button* b = HomeButton.get()) _onHome = b->clicked.subscribe([this] { Home(); });
    if (engine::Button* b = SettingsClose.get()) _onSettingsClose = b->clicked.subscribe([this] { CloseSettings(); });
    if (engine::Button* b = SettingsExport.get()) {
        _onSettingsExport = b->clicked.subscribe([this] {
            GameBase::LightImpact();
            engine::ProgressTransfer* progress = Progress();
            ShowNote(progress ? progress->exportProgress() : "This game keeps no progress to export.");
        });
    }
    if (engine::Button* b = SettingsImport.get()) {
        _onSettingsImport = b->clicked.subscribe([this] {
            GameBase::LightImpact();
            engine::ProgressTransfer* progress = Progress();
            ShowNote(progress ? progress->importProgress() : "This game keeps no progress to import into.");
        });
    }
    if (engine::CanvasGroup* panel = Panel.get()) panel->object().setActive(false);
    if (engine::CanvasGroup* panel = SettingsPanel.get()) panel->object().setActive(false);
    if (engine::Button* b = Corner.get()) b->object().setActive(CornerWanted());
}

// Touches no menu: the note waits until the onUpdate of a menu with a settings panel takes it.
void UIPauseMenu::ShowInSettings(const std::string& text) { PendingNote() = text; }

void UIPauseMenu::onUpdate() {
    // A scene on its way out leaves the note to the next one.
    if (!PendingNote().empty() && SettingsPanel.get() && !engine::Engine::current().sceneLoadPending()) {
        OpenSettings();
        // Comes after OpenSettings, which blanks the note as it opens. If the panel is already
        // open, that call returns early and the text is simply replaced.
        ShowNote(PendingNote());
        PendingNote().clear();
    }
    if (engine::Input::backPressed()) OnBack();
    if (engine::Button* b = Corner.get()) {
        // The level and the end panel change elsewhere, so this is worked out anew each frame and
        // applied where it differs.
        const bool wanted = !_paused && !SettingsOpen() && CornerWanted();
        if (b->object().activeSelf() != wanted) b->object().setActive(wanted);
    }
}

void UIPauseMenu::onDestroy() {
    // The pause flag belongs to the engine, not to this scene, so a scene left while paused must
    // release it or the next one would start frozen.
    if (_paused) SetPaused(false);
}

bool UIPauseMenu::CornerWanted() const {
    // An ended scene offers its own way on (the end panel's Retry and Home).
    if (UIEndPanel::Showing()) return false;
    if (Settings.Style == Kind::Home || !Settings.OnlyDuringLevel) return true;
    return GameBase::LevelStarted() && !GameBase::LevelFinished();
}

// Undoes the innermost layer first. With settings open over the pause panel, one Back closes the
// settings, the next resumes, and a third pauses again if the corner button is wanted.
void UIPauseMenu::OnBack() {
    if (SettingsOpen()) CloseSettings();
    else if (_paused) Resume();
    else if (Settings.Style == Kind::Pause && CornerWanted()) Pause();
    else Home();
}

void UIPauseMenu::Pause() {
    // Without a panel there would be no Resume button, so the pause is refused.
    if (_paused || !Panel.get()) return;
    SetPaused(true);
    Panel->setAlpha(1.0f);
    Panel->object().setActive(true);
    if (engine::Button* b = Corner.get()) b->object().setActive(false);
    GameBase::LightImpact();
}

void UIPauseMenu::Resume() {
    if (!_paused) return;
    // Settings may lie over the pause panel; closing them first keeps them from staying up over
    // the running game.
    CloseSettings();
    SetPaused(false);
    if (engine::CanvasGroup* panel = Panel.get()) panel->object().setActive(false);
    GameBase::LightImpact();
}

void UIPauseMenu::Restart() {
    // Released before the load is asked for, not left to onDestroy. When not paused this does
    // nothing.
    SetPaused(false);
    engine::Engine& engine = engine::Engine::current();
    engine.loadScene(engine.activeSceneName());
    GameBase::LightImpact();
}

void UIPauseMenu::Home() {
    SetPaused(false);
    engine::Engine& engine = engine::Engine::current();
    if (engine.hasScene(kModesScene)) engine.loadScene(kModesScene);
    GameBase::LightImpact();
}

bool UIPauseMenu::SettingsOpen() const {
    const engine::CanvasGroup* panel = SettingsPanel.get();
    return panel && panel->object().activeSelf();
}

// Does not pause: opened from the pause panel the game is already stopped, opened from a scene's
// own button it runs on.
void UIPauseMenu::OpenSettings() {
    engine::CanvasGroup* panel = SettingsPanel.get();
    if (!panel || SettingsOpen()) return;
    panel->setAlpha(1.0f);
    panel->object().setActive(true);
    ShowNote("");
    RefreshStorage();
    GameBase::LightImpact();
}

void UIPauseMenu::ShowNote(const std::string& text) {
    if (engine::Text* note = SettingsNote.get()) note->setText(Wrapped(text, kNoteLineChars));
}

void UIPauseMenu::RefreshStorage() {
    engine::ProgressTransfer* progress = Progress();
    if (engine::Text* line = SettingsStorage.get()) line->setText(Wrapped(progress ? progress->storageNote() : "", kNoteLineChars));
}

void UIPauseMenu::CloseSettings() {
    // Also covers a menu without a settings panel, so the handle below is set.
    if (!SettingsOpen()) return;
    SettingsPanel->object().setActive(false);
    GameBase::LightImpact();
}

void UIPauseMenu::SetPaused(bool paused) {
    // A second pause would save the zeroed layers over the real ones, and resuming would then
    // leave the selectors picking nothing.
    if (paused == _paused) return;
    _paused = paused;
    engine::Engine& engine = engine::Engine::current();
    engine.time().playerPaused = paused;
    GameEvents::TrackApplicationPause(paused);
    // While paused a touch reaches only buttons: the scene's selectors pick nothing.
    if (paused) {
        _selectors.clear();
        for (engine::Selector* s : engine.scene().findComponents<engine::Selector>(true)) {
            _selectors.emplace_back(engine::Handle<engine::Selector>(s), s->layers);
            // An empty mask matches no layer. A selector with layers 5 is stored as 5, set to 0
            // here and given 5 back on resume.
            s->layers = 0;
        }
        return;
    }
    for (auto& [handle, layers] : _selectors) {
        if (engine::Selector* s = handle.get()) s->layers = layers;
    }
    _selectors.clear();
}
