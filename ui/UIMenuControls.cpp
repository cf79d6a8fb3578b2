/*
 * Wires whichever buttons a panel has to scene loads, option switches and the pause menu's
 * settings. onCreate subscribes to the buttons whose handles are set, so the handles must be
 * filled before creation. The switches keep no state of their own: a click flips the value in
 * GameOptions, and Refresh reads it back into the labels.
 */
#include "ui/UIMenuControls.h"

#include "core/GameBase.h"
#include "core/GameMode.h"
#include "core/GameOptions.h"
#include "engine/ui/Button.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "ui/UIPauseMenu.h"

void UIMenuControls::onCreate() {
    if (engine::Button* b = Modes.get()) {
        _onModes = b->clicked.subscribe([] {
            GameBase::LightImpact();
            engine::Engine& engine = engine::Engine::current();
            // Where the game has no modes scene the click gives its impact and loads nothing.
            if (engine.hasScene(kModesScene)) engine.loadScene(kModesScene);
        });
    }
    if (engine::Button* b = Mode.get()) {
        _onMode = b->clicked.subscribe([this] {
            GameBase::LightImpact();
            if (!ModeScene.empty()) engine::Engine::current().loadScene(ModeScene);
        });
    }
    if (engine::Button* b = Sound.get()) {
        _onSound = b->clicked.subscribe([this] {
            GameOptions::Sound(!GameOptions::Sound());
            Refresh();
        });
    }
    if (engine::Button* b = Vibrate.get()) {
        _onVibrate = b->clicked.subscribe([this] {
            GameOptions::Vibrate(!GameOptions::Vibrate());
            Refresh();
            GameBase::DoVibrate();  // lets the player feel the switch turned on
        });
    }
    if (engine::Button* b = Shapes.get()) {
        _onShapes = b->clicked.subscribe([this] {
            GameOptions::Shapes(!GameOptions::Shapes());
            Refresh();
            GameBase::LightImpact();
        });
    }
    if (engine::Button* b = Settings.get()) {
        _onSettings = b->clicked.subscribe([] {
            // The menu is looked up at the click, so it may be added to the scene after this
            // component.
            if (auto* menu = engine::Engine::current().scene().findComponent<UIPauseMenu>()) menu->OpenSettings();
        });
    }
}

void UIMenuControls::onEnable() { Refresh(); }

// Polls, because the same switch can sit on two panels and a change made on one must show on the
// other.
void UIMenuControls::onUpdate() { Refresh(); }

void UIMenuControls::Refresh() {
    if (engine::Text* t = SoundLabel.get()) t->setText(GameOptions::Sound() ? "Sound: On" : "Sound: Off");
    if (engine::Text* t = VibrateLabel.get()) t->setText(GameOptions::Vibrate() ? "Vibrate: On" : "Vibrate: Off");
    if (engine::Text* t = ShapesLabel.get()) t->setText(GameOptions::Shapes() ? "Shapes on crops: On" : "Shapes on crops: Off");
}
