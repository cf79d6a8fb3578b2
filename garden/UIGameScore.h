#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Text;
}

// The running score ("Score: n") and the best endless score ("Best: n").
// It counts the score up after each move and refreshes both labels whenever
// it is enabled, so a copy in the end panel shows the final values.
class UIGameScore : public engine::Component {
public:
    engine::Handle<engine::Text> Label;  // set in the scene
    engine::Handle<engine::Text> Best;   // set in the scene; hidden while the best score is 0

protected:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

private:
    void OnCheck();

    int _lastCheck = 0;
    bool _busy = false;
    engine::Subscription _onCheck;
};
