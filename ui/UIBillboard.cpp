/*
 * Aims an object one unit ahead along the main camera's view, keeping its last rotation without a
 * camera.
 */
#include "ui/UIBillboard.h"

#include "engine/camera/Camera.h"
#include "engine/scene/MathUtil.h"

void UIBillboard::onLateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const glm::quat q = camera->transform().rotation();
    transform().lookAt(transform().position() + q * engine::kForward, q * engine::kUp);
}
