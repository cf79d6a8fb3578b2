/*
 * Registers at creation, before onStart hides the object, so the world can later activate it.
 */
#include "pathpuzzle/OnEnd.h"

#include "engine/scene/Object.h"
#include "pathpuzzle/GameWorld.h"

void OnEnd::onCreate() {
    if (GameWorld* world = GameWorld::_instance.get()) world->Register(*this);
}

void OnEnd::onStart() { object().setActive(false); }

void OnEnd::Activate() { object().setActive(true); }
