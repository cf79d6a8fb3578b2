#include "physics/PaintBall.h"

#include "core/GameSound.h"
#include "engine/physics/PhysicsTypes.h"
#include "physics/PainterScript.h"

void PaintBall::onCollisionEnter(const engine::Collision& collision) {
    if (_splashed) return;
    _splashed = true;
    // Splash from just off the surface: a ray starting exactly on it would not meet it.
    glm::vec3 at = transform().position();
    if (!collision.contacts.empty()) {
        const engine::ContactPoint& contact = collision.contacts.front();
        at = contact.point + contact.normal * 0.1f;
    }
    if (PainterScript* painter = PainterScript::Instance.get()) painter->Paint(at);
    GameSound::Play("PaintHit");
    object().destroy();
}

void PaintBall::onUpdate() {
    // A throw into the void is dropped once it is far below the floor.
    if (transform().position().y < -20.0f) object().destroy();
}
