/*
 * Turns its collider into a trigger at creation and pushes the player's rigidbody once per entry.
 */
#include "physics/JumpArea.h"

#include "core/GameSound.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Log.h"

void JumpArea::onCreate() {
    _collider = getComponent<engine::Collider>();
    if (engine::Collider* c = _collider.get()) c->setIsTrigger(true);
    object().setTag("Area");
}

void JumpArea::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    // The tagged collider may sit on a child, so the body is looked for up the parents.
    engine::Rigidbody* body = other.object().getComponentInParent<engine::Rigidbody>();
    if (!body) return;
    body->addForce(Power * transform().up(), engine::ForceMode::Force);
    engine::logInfo("Jump");
    GameSound::Play("Pad");
}
