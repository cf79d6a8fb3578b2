#include "pathpuzzle/LevelCube.h"

#include <cmath>

#include "engine/scene/Transform.h"

void LevelCube::UpdatePosition() {
    // nearbyint rounds halves to even under the default rounding mode.
    const glm::vec3 p = transform().localPosition();
    transform().setLocalPosition({std::nearbyint(p.x / Grid) * Grid, std::nearbyint(p.y / Grid) * Grid,
                                  std::nearbyint(p.z / Grid) * Grid});
}
