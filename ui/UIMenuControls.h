#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// A panel's own controls: the way to the front door (the modes scene), the
// way into the other mode (endless garden or the day's level), the settings,
// and the sound, vibration and crop-shape switches. Every one is optional;
// the switch labels follow the options wherever they were changed.
class UIMenuControls : public engine::Component {
public:
    engine::Handle<engine::Button> Modes;         // set in the scene: loads the modes scene
    engine::Handle<engine::Button> Mode;          // set in the scene
    std::string ModeScene;                        // the scene the mode button loads
    engine::Handle<engine::Button> Sound;         // set in the scene
    engine::Handle<engine::Text> SoundLabel;      // set in the scene
    engine::Handle<engine::Button> Vibrate;       // set in the scene
    engine::Handle<engine::Text> VibrateLabel;    // set in the scene
    engine::Handle<engine::Button> Shapes;        // set in the scene
    engine::Handle<engine::Text> ShapesLabel;     // set in the scene
    engine::Handle<engine::Button> Settings;      // set in the scene: opens the scene's settings panel

protected:
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;

private:
    void Refresh();

    engine::Subscription _onModes;
    engine::Subscription _onMode;
    engine::Subscription _onSound;
    engine::Subscription _onVibrate;
    engine::Subscription _onShapes;
    engine::Subscription _onSettings;
};
