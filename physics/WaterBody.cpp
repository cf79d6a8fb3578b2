/*
 * Makes the object's collider, if any, a trigger at start and derives the surface height from its
 * position.
 */
#include "physics/WaterBody.h"

#include "engine/physics/Collider.h"

void WaterBody::onStart() {
    coll = getComponent<engine::Collider>();
    if (engine::Collider* c = coll.get()) c->setIsTrigger(true);
    object().setTag("Water");
}

float WaterBody::GetWaterY() const { return transform().position().y + surfaceLevel; }
