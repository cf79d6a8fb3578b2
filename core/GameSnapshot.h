#pragma once

#include <nlohmann/json.hpp>

#include "engine/scene/Signal.h"

// The scripted-play snapshot ("state") is written by the modes themselves:
// a scene's component subscribes and writes its own section (for example
// snapshot["path"]); it keeps the token, so the section leaves with its scene.
class GameSnapshot {
public:
    static engine::Signal<nlohmann::json&>& Sections();
};
