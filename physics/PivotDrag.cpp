/*
 * Follows one finger at a time through three touch subscriptions that live only while the
 * component is enabled. The finger's id is the whole drag state: going down may set it, moves are
 * ignored unless they carry it, and going up or disabling sets it back to -1.
 */
#include "physics/PivotDrag.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UIHitTest.h"

void PivotDrag::onEnable() {
    engine::TouchInput& touch = engine::Engine::current().touch();
    _down = touch.fingerWentDown.subscribe([this](const engine::Finger& f) {
        const engine::Camera* camera = engine::Camera::main();
        if (_finger >= 0 || !camera) return;
        if (engine::Engine::current().time().stopped()) return;  // paused: touches are the menu's
        // A finger on an interface button is the button's.
        if (engine::UIHitTest::topmostButton(engine::Engine::current(), f.screenPosition)) return;
        const glm::vec3 p = camera->worldToScreen(transform().position());
        // The positive depth test comes first, since a point behind the camera can still project
        // near the finger.
        if (p.z > 0.0f && glm::distance(glm::vec2(p), f.screenPosition) <= GrabPixels) _finger = f.id;
    });
    _move = touch.fingerMoved.subscribe([this](const engine::Finger& f) {
        if (f.id == _finger) Follow(f);
    });
    _up = touch.fingerWentUp.subscribe([this](const engine::Finger& f) {
        if (f.id == _finger) _finger = -1;
    });
}

void PivotDrag::onDisable() {
    _down.reset();
    _move.reset();
    _up.reset();
    _finger = -1;
}

void PivotDrag::Follow(const engine::Finger& finger) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Ray ray = camera->screenPointToRay(finger.screenPosition);
    // Keeping the current z means a drag never changes the object's depth.
    const float z = transform().position().z;
    // The plane z = const: a ray running along it never meets it.
    if (std::fabs(ray.direction.z) < 1e-6f) return;
    const float t = (z - ray.origin.z) / ray.direction.z;
    // The negated test also rejects NaN; a plane behind the ray leaves the object where it is.
    if (!(t > 0.0f) || !std::isfinite(t)) return;
    glm::vec3 p = ray.pointAt(t);
    // std::clamp needs RailMinX to be no greater than RailMaxX.
    if (OnRail) p = {std::clamp(p.x, RailMinX, RailMaxX), transform().position().y, z};
    transform().setPosition(p);
}
