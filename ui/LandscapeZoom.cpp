/*
 * Switches the camera between the view it had at start and the landscape one as the screen's shape
 * changes. A square screen counts as portrait, and a camera without a positive starting view is
 * left alone.
 */
#include "ui/LandscapeZoom.h"

#include "engine/camera/Camera.h"
#include "engine/scene/Object.h"
#include "engine/ui/Screen.h"

void LandscapeZoom::onStart() {
    if (const auto* camera = getComponent<engine::Camera>()) _portrait = camera->fieldOfView();
}

void LandscapeZoom::onUpdate() {
    auto* camera = getComponent<engine::Camera>();
    if (!camera || _portrait <= 0.0f) return;
    const float wanted = engine::Screen::width() > engine::Screen::height() ? LandscapeFieldOfView : _portrait;
    if (camera->fieldOfView() != wanted) camera->setFieldOfView(wanted);
}
