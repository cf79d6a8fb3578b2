/*
 * Scales the step by frame time, and skips frames whose vector fails the Finite test.
 */
#include "physics/Movement.h"

#include "engine/scene/Engine.h"
#include "physics/PhysicsMath.h"

void Movement::onUpdate() {
    if (!physicsmath::Finite(movementVector)) return;
    transform().setPosition(transform().position() + movementVector * engine::Engine::current().time().deltaTime);
}
