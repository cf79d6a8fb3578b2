/*
 * Snaps a connector within its parent's space, replacing its height with a fixed 0.2.
 */
#include "pathpuzzle/LBConnector.h"

#include <cmath>

#include "engine/scene/Transform.h"

void LBConnector::UpdatePosition() {
    const glm::vec3 p = transform().localPosition();
    transform().setLocalPosition({std::nearbyint(p.x), 0.2f, std::nearbyint(p.z)});
}
