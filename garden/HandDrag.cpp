/*
 * Drags the hand by casting the finger's screen position onto a level plane. The first frame of a
 * drag fixes the finger, the height and the offset between hand and plane point; later frames add
 * that offset to the point now under the finger. A lost finger or a new selection clears
 * _dragging, which forces a fresh grab.
 */
#include "garden/HandDrag.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/input/Selectable.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Screen.h"

bool HandDrag::PlanePoint(glm::vec2 screen, float height, glm::vec3& out) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Ray ray = camera->screenPointToRay(screen);
    if (ray.direction.y > -1e-4f) return false;  // looking level or up: the plane is never reached
    // The factor is the ray length to the plane: from y = 10 down to height 1 with direction.y =
    // -0.6 it is -9 / -0.6 = 15.
    out = ray.origin + ray.direction * ((height - ray.origin.y) / ray.direction.y);
    return true;
}

void HandDrag::onUpdate() {
    if (!_selectable) {
        _dragging = false;
        auto* selectable = getComponent<engine::Selectable>();
        if (!selectable) return;
        _selectable = selectable;
        // A lift and a new press of the same finger can fall into one frame.
        _selected = selectable->selected.subscribe([this](const engine::Finger&) { _dragging = false; });
    }
    Follow(*_selectable);
}

void HandDrag::Follow(engine::Selectable& selectable) {
    const engine::Finger* finger =
        selectable.isSelected() ? engine::Engine::current().touch().finger(selectable.fingerId()) : nullptr;
    if (!finger) {
        _dragging = false;
        return;
    }
    const float pixels = engine::Screen::height() / engine::kReferenceScreen.y;  // screen pixels per reference pixel
    if (!_dragging || _fingerId != finger->id) {
        glm::vec3 grabbed;
        // Measured from where the press began, so movement made before this frame still counts. If
        // the plane is missed, _dragging stays false and the grab is tried again next frame.
        if (!PlanePoint(finger->startScreenPosition, transform().position().y, grabbed)) return;
        _dragging = true;
        _fingerId = finger->id;
        _height = transform().position().y;
        _grabOffset = transform().position() - grabbed;
    }
    const float travel = glm::distance(finger->screenPosition, finger->startScreenPosition) / pixels;
    // Halfway up the ramp, at 45 reference pixels of travel, the gap is 60, then scaled to screen
    // pixels.
    const float gap = FingerGap * std::clamp(travel / GapRamp, 0.0f, 1.0f) * pixels;
    glm::vec3 under;
    if (!PlanePoint(finger->screenPosition - glm::vec2(0.0f, gap), _height, under)) return;
    transform().setPosition(under + _grabOffset);
}
