#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/input/Selector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class Button;
class Object;
class Scene;
class Text;
}  // namespace engine

// The way out of any scene: a button in the top-right corner, the pause panel
// and the Back key (Escape on a desktop).
//
// One call while building a scene adds it on a canvas of its own, drawn over
// the scene's interface:
//
//     UIPauseMenu::Add(scene);                                  // a level
//     UIPauseMenu::Add(scene, {.Style = UIPauseMenu::Kind::Home});  // no levels
//
// Kind::Pause: the corner button "Pause" opens the pause panel: "Resume",
//   "Restart" (reloads the scene, as "Retry" does), "Home" (loads the modes
//   scene) and the switches "PauseSound" and "PauseVibrate". Back toggles the
//   panel. With OnlyDuringLevel the corner button shows only while a level is
//   played (between GameBase's start and end); outside it Back goes Home.
//   While the scene's end panel (UIEndPanel) shows, the corner hides and
//   Back goes Home.
// Kind::Home: the corner button "Home" and Back load the modes scene at once.
//
// A Kind::Pause menu also carries the settings panel ("SettingsSound",
// "SettingsVibrate", "SettingsShapes", "SettingsExport", "SettingsImport",
// "SettingsClose"), opened from the pause panel's "Settings" button, from a
// UIMenuControls Settings button of the scene, or by OpenSettings(); Back
// closes it first. Export and import go through the platform's
// ProgressTransfer, whose answer shows on the panel (SettingsNote), with its
// word on how the progress is kept (SettingsStorage) where it has one.
//
// Pausing stops game time as losing focus does (zero frame time, so the
// clock, physics, tweens, delayed calls and play timers stand still; see
// Time::playerPaused) and reports the pause to analytics. Touches reach only
// the buttons while the panel shows. Leaving the scene releases the pause.
class UIPauseMenu : public engine::Component {
public:
    enum class Kind {
        Pause,  // corner pause button and the pause panel
        Home,   // corner Home button only
    };
    struct Options {
        Kind Style = Kind::Pause;
        bool OnlyDuringLevel = false;
    };

    static UIPauseMenu& Add(engine::Scene& scene);  // Kind::Pause, always shown
    static UIPauseMenu& Add(engine::Scene& scene, Options options);

    bool Paused() const { return _paused; }
    void Pause();
    void Resume();
    void Restart();
    void Home();
    bool SettingsOpen() const;
    void OpenSettings();
    void CloseSettings();
    // Opens the settings panel of the first scene that has one (this one or
    // the next loaded) with `text` as its note: what a progress file dropped
    // on the window came to.
    static void ShowInSettings(const std::string& text);

    // Set by Add.
    Options Settings;
    engine::Handle<engine::Button> Corner;
    engine::Handle<engine::CanvasGroup> Panel;
    engine::Handle<engine::Button> ResumeButton;
    engine::Handle<engine::Button> RestartButton;
    engine::Handle<engine::Button> HomeButton;
    engine::Handle<engine::CanvasGroup> SettingsPanel;
    engine::Handle<engine::Button> SettingsClose;
    engine::Handle<engine::Button> SettingsExport;
    engine::Handle<engine::Button> SettingsImport;
    engine::Handle<engine::Text> SettingsNote;
    engine::Handle<engine::Text> SettingsStorage;

protected:
    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    bool CornerWanted() const;
    void OnBack();
    void SetPaused(bool paused);
    void ShowNote(const std::string& text);
    void RefreshStorage();

    bool _paused = false;
    // The scene's selectors and the layers they picked from before the pause.
    std::vector<std::pair<engine::Handle<engine::Selector>, engine::LayerMask>> _selectors;
    engine::Subscription _onCorner;
    engine::Subscription _onResume;
    engine::Subscription _onRestart;
    engine::Subscription _onHome;
    engine::Subscription _onSettingsClose;
    engine::Subscription _onSettingsExport;
    engine::Subscription _onSettingsImport;
};
