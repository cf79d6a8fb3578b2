#pragma once

#include <string>

#include "engine/scene/Component.h"

// Cross-fades its object's animator to `State` when it starts.
class AnimatorState : public engine::Component {
public:
    std::string State;

protected:
    void onStart() override;
};
