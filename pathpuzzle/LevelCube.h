#pragma once

#include "engine/scene/Component.h"

// Keeps a level piece on the level grid; the level tools snap with it.
class LevelCube : public engine::Component {
public:
    float Grid = 1.0f;

    // Each local coordinate to the nearest multiple of Grid, halves to even.
    void UpdatePosition();
};
