#include "physics/PaintBall.h"

#include "engine/physics/PhysicsTypes.h"
#include "physics/PainterScript.h"

void PaintBall::onCollisionEnter(const engine::Collision& collision) {
    if (_splashed) return;
    _splashed = true;
    const glm::vec3 at = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
    if (PainterScript* painter = PainterScript::Instance.get()) painter->Paint(at);
    object().destroy();
}

void PaintBall::onUpdate() {
    // A throw into the void is dropped once it is far below the floor.
    if (transform().position().y < -20.0f) object().destroy();
}
