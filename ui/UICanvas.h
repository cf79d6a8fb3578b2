#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

// The level scene's screen interface. Only the level-flow entry points exist so far.
class UICanvas : public engine::Component {
public:
    // The scene's canvas; reads as gone once its scene is unloaded.
    static engine::Handle<UICanvas> _instance;

    // Cross-fades to the game panel.
    void StartGame();
    // Shows the end panel for the outcome; `score` is accepted and not used here.
    void FinishGame(bool success, int score);

protected:
    void onCreate() override;
};
