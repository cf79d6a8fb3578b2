/*
 * Scales each turn by the frame's deltaTime, keeping the spin independent of frame rate.
 */
#include "physics/Rotate.h"

#include "engine/scene/Engine.h"

void Rotate::onUpdate() {
    transform().rotate(eulerAngles * speed * engine::Engine::current().time().deltaTime, engine::Space::Self);
}
