/*
 * Once per update, picks a vertical field of view from the screen's shape and writes it to the
 * camera only when it differs. The view read at start is the base, so repeated updates never
 * compound.
 */
#include "ui/CameraFit.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/Object.h"
#include "engine/ui/Screen.h"

void CameraFit::onStart() {
    if (const auto* camera = getComponent<engine::Camera>()) _portrait = camera->fieldOfView();
}

void CameraFit::onUpdate() {
    auto* camera = getComponent<engine::Camera>();
    if (!camera || _portrait <= 0.0f) return;
    const float aspect = engine::Screen::width() / engine::Screen::height();
    const float reference = engine::kReferenceScreen.x / engine::kReferenceScreen.y;
    float wanted = _portrait;
    if (aspect > 1.0f && LandscapeFieldOfView > 0.0f) {
        wanted = LandscapeFieldOfView;
    } else if (aspect < reference) {
        // The same horizontal view as on the reference screen.
        const float halfWidth = std::tan(glm::radians(_portrait) * 0.5f) * reference;
        // tan(half angle) * aspect is half the visible width at unit distance. Dividing the
        // reference's half width by a smaller aspect gives a larger half height, hence a wider
        // vertical angle.
        wanted = glm::degrees(2.0f * std::atan(halfWidth / aspect));
    }
    if (camera->fieldOfView() != wanted) camera->setFieldOfView(wanted);
}
