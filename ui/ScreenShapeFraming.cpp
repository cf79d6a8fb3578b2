/*
 * Copies the screen's width over height, capped at `Widest`, to the virtual camera, following
 * rotation or resizing on the next update.
 */
#include "ui/ScreenShapeFraming.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Object.h"
#include "engine/ui/Screen.h"

void ScreenShapeFraming::onUpdate() {
    auto* camera = getComponent<engine::VirtualCamera>();
    if (!camera) return;
    const float aspect = std::min(engine::Screen::width() / engine::Screen::height(), Widest);
    if (camera->aspect() != aspect) camera->setAspect(aspect);
}
