/*
 * Builds a stand-alone scene that tells the player why content could not be used, and leads out of
 * it. Build lays out the selector, camera, canvas, card and fault lines, then adds the component
 * to the canvas root and fills its fields. onCreate turns those fields into subscriptions: the
 * button's click goes to GoHome, and the snapshot signal writes the fault list. Home therefore has
 * to be set before creation runs.
 */
#include "ui/UIFileErrorScreen.h"

#include <algorithm>
#include <cctype>

#include "core/GameBase.h"
#include "core/GameMode.h"
#include "core/GameSnapshot.h"
#include "engine/camera/Camera.h"
#include "engine/input/Selector.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/UIBuilder.h"
#include "ui/UIPauseMenu.h"

namespace {

std::string Upper(std::string s) {
    // toupper is undefined for negative values other than EOF, so the byte goes through unsigned
    // char first.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

UIFileErrorScreen& UIFileErrorScreen::Build(engine::Scene& scene, const std::string& title, const std::string& name,
                                            const std::vector<std::string>& errors) {
    using uicolors::kCard;
    using uicolors::kInk;
    UIBuilder ui{scene};
    scene.createObject("Selector").addComponent<engine::Selector>();  // taps reach the buttons through it
    engine::Object& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<engine::Camera>();
    engine::Object& root = scene.createObject("Canvas");
    ui.ScreenCanvas(root);
    // The card shows whole in the middle of a landscape screen.
    engine::CanvasGroup& panel = ui.Panel("Error", ui.Frame("Frame", root, 560.0f));
    ui.Box("Card", panel.object(), {360.0f, 560.0f}, {660.0f, 760.0f}, kCard);
    ui.Label("Title", panel.object(), title, 42.0f, {360.0f, 240.0f}, {620.0f, 60.0f}, kInk);
    ui.Label("Level", panel.object(), Upper(name), 34.0f, {360.0f, 300.0f}, {620.0f, 44.0f}, kInk);
    // The first faults, shortened to fit; the log has them all.
    const std::size_t shown = std::min<std::size_t>(errors.size(), 8);
    for (std::size_t i = 0; i < shown; ++i) {
        std::string line = errors[i];
        // Lengths are in bytes: 46 stays whole, while 60 is cut to 45 plus three dots, 48 in all.
        if (line.size() > 46) line = line.substr(0, 45) + "...";
        // Rows are 44 apart from 370, so the eighth sits at 678 and ends at 696, clear of the Home
        // button, whose top is at 810.
        ui.Label("Fault " + std::to_string(i), panel.object(), line, 22.0f, {360.0f, 370.0f + 44.0f * float(i)},
                 {640.0f, 36.0f}, {0.7f, 0.15f, 0.1f, 1});
    }
    engine::Button& home =
        ui.MakeButton("Home", panel.object(), "Home", {360.0f, 860.0f}, {320.0f, 100.0f}, uicolors::kGreenButton);
    UIPauseMenu::Add(scene, {.Style = UIPauseMenu::Kind::Home});
    auto& screen = root.addComponent<UIFileErrorScreen>();
    screen.Home = &home;
    screen.Errors = errors;
    return screen;
}

void UIFileErrorScreen::GoHome() {
    engine::Engine& engine = engine::Engine::current();
    // Until the front door is there, the game's own start stands in for it.
    engine.loadScene(engine.hasScene(kModesScene) ? kModesScene : "start");
    GameBase::LightImpact();
}

void UIFileErrorScreen::onCreate() {
    if (engine::Button* home = Home.get()) _onHome = home->clicked.subscribe([] { GoHome(); });
    _section = GameSnapshot::Sections().subscribe([this](nlohmann::json& s) {
        // Section and File are read when a snapshot is taken, so the caller may set them after
        // Build; with no Section nothing is written.
        if (Section.empty()) return;
        s[Section] = {{"file", File}, {"errors", Errors}};
    });
}
