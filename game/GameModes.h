#pragma once

#include <string>
#include <vector>

#include "core/GameMode.h"

// Every mode, in the order the modes screen shows its tiles. A new mode adds
// one row here and registers its scenes in game/GameScenes.cpp.
const std::vector<GameMode>& GameModes();
// The row named `name`, or nullptr.
const GameMode* FindGameMode(const std::string& name);
