/*
 * Asks the engine on each call, so a scene registered later opens its mode.
 */
#include "core/GameMode.h"

#include "engine/scene/Engine.h"

bool GameMode::Available(const engine::Engine& engine) const { return engine.hasScene(EntryScene); }
