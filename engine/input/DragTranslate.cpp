/*
 * Drags an object by turning finger positions into world points at the object's depth. Each update
 * finds the Selectable if needed, then follow() either starts a grab, storing the offset from
 * finger to object, or reuses that offset to place the object.
 */
#include "engine/input/DragTranslate.h"

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/input/Selectable.h"
#include "engine/input/TouchInput.h"

namespace engine {

namespace {

// The world point under a screen point at `depth` along the camera's forward axis.
glm::vec3 pointAtDepth(const Camera& camera, glm::vec2 screen, float depth) {
    const Ray ray = camera.screenPointToRay(screen);
    const glm::vec3 eye = camera.transform().position();
    const float along = glm::dot(ray.direction, camera.transform().forward());
    if (along <= 1e-6f) return eye;
    // Depth is measured along the forward axis, so a slanted ray must go further: at 60 degrees
    // off axis, depth 10 needs 20 units.
    return eye + ray.direction * (depth / along);
}

}  // namespace

void DragTranslate::onUpdate() {
    if (!selectable_) {
        dragging_ = false;
        Selectable* selectable = getComponent<Selectable>();
        if (!selectable) return;
        selectable_ = selectable;
        // A lift and a new press of the same finger can fall into one frame.
        selected_ = selectable->selected.subscribe([this](const Finger&) { dragging_ = false; });
    }
    follow(*selectable_);
}

void DragTranslate::follow(Selectable& selectable) {
    Camera* camera = Camera::main();
    const Finger* finger = selectable.isSelected() ? Engine::current().touch().finger(selectable.fingerId()) : nullptr;
    if (!finger || !camera) {
        dragging_ = false;
        return;
    }
    const float depth = camera->worldToScreen(transform().position()).z;
    if (!dragging_ || fingerId_ != finger->id) {
        dragging_ = true;
        fingerId_ = finger->id;
        // Measured from where the finger went down, not where it is now, so movement before this
        // first update still counts.
        grabOffset_ = transform().position() - pointAtDepth(*camera, finger->startScreenPosition, depth);
    }
    transform().setPosition(pointAtDepth(*camera, finger->screenPosition, depth) + grabOffset_);
}

}  // namespace engine
