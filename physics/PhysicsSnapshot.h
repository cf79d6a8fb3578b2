#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"

// Writes the "physics" section of the scripted-play snapshot for the
// prototype scenes: the player, coins left, actors, boats, pendulums, live
// decals and the world's gravity.
class PhysicsSnapshot : public engine::Component {
public:
    void Write(nlohmann::json& snapshot) const;

protected:
    void onCreate() override;

private:
    engine::Subscription _onSnapshot;
};
