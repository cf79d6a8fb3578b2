#include "garden/GardenLayout.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/ui/Screen.h"
#include "garden/Garden.h"

void GardenLayout::onStart() {
    const Garden* garden = Garden::_instance.get();
    engine::Object* area = HandArea.get();
    if (!garden || !area) return;
    const float halfBoard = (float(garden->Size) - 1.0f) * 0.5f * garden->GridSize() + 0.6f;
    glm::vec3 p = area->transform().position();
    p.z = garden->transform().position().z - halfBoard - Gap;
    area->transform().setPosition(p);
}

void GardenLayout::onUpdate() {
    engine::VirtualCamera* camera = Camera.get();
    if (!camera) return;
    const glm::vec2 screen = engine::Screen::size();
    const float reference = engine::kReferenceScreen.x / engine::kReferenceScreen.y;
    const float aspect = std::min(screen.x / screen.y, reference);
    if (camera->aspect() != aspect) camera->setAspect(aspect);
}
