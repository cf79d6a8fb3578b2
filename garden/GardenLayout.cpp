/*
 * Moves the hand area along z to a fixed gap from the board's near edge, leaving its x and y as
 * they are.
 */
#include "garden/GardenLayout.h"

#include "garden/Garden.h"

void GardenLayout::onStart() {
    const Garden* garden = Garden::_instance.get();
    engine::Object* area = HandArea.get();
    if (!garden || !area) return;
    // With 5 fields and a grid of 1 this is 2 + 0.6 = 2.6.
    const float halfBoard = (float(garden->Size) - 1.0f) * 0.5f * garden->GridSize() + 0.6f;
    glm::vec3 p = area->transform().position();
    p.z = garden->transform().position().z - halfBoard - Gap;
    area->transform().setPosition(p);
}
