#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"

// Writes the "path" section of the scripted-play snapshot while its level
// scene is loaded: the level, the controller's state and every block.
class PathSnapshot : public engine::Component {
public:
    std::string LevelName;
    int LevelIndex = 0;
    // Set when the level file was refused; the section then lists the faults.
    std::vector<std::string> Errors;

    void Write(nlohmann::json& snapshot) const;

protected:
    void onCreate() override;

private:
    engine::Subscription _section;
};
