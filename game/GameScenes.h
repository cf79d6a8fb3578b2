#pragma once

namespace engine {
class Engine;
}

// Registers the game's scenes with an engine and hooks the game's start-up
// into it: "start" (the loader) and the puzzle scene "crop".
void RegisterGameScenes(engine::Engine& engine);
