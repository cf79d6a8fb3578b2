#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"
#include "garden/GoalColor.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// How many crops of one goal colour are still to be matched. It counts down
// as the crops of each move visibly go and gains a check mark (keeping its
// colour) when the goal is met.
class UIGoalCounter : public engine::Component {
public:
    GoalColor Color = GoalColor::All;  // set in the scene
    engine::Handle<engine::Text> Caption;  // set in the scene: the goal in words, on the first day only

    // A placement's crops grow or burst this long after it (their animation):
    // the counter waits for that, so it changes as the crops visibly go.
    static constexpr float kVisibleDelay = 0.8f;

    // Read-outs for the automation snapshot.
    bool Checked() const;
    int Goal() const { return _goal; }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;

private:
    void OnCheck();
    void ShowChecked();

    engine::Handle<engine::Text> _text;
    engine::Handle<engine::Image> _image;
    engine::Handle<engine::Object> _check;
    engine::Handle<engine::Object> _mark;  // the crop's mark on the swatch, shown as the crops show theirs
    int _goal = 0;
    int _lastCheck = 0;
    bool _busy = false;
    engine::Subscription _onCheck;
};
