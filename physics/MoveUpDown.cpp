/*
 * Works each height out from the saved start and the summed time, so it stays within Height of the
 * start.
 */
#include "physics/MoveUpDown.h"

#include <cmath>

#include "engine/scene/Engine.h"

void MoveUpDown::onStart() {
    pos = transform().position();
    _time = 0.0f;
}

void MoveUpDown::onLateUpdate() {
    _time += engine::Engine::current().time().deltaTime;
    glm::vec3 p = transform().position();
    p.y = pos.y + std::sin(_time * Speed) * Height;
    transform().setPosition(p);
}
