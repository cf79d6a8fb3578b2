#pragma once

#include <glm/vec3.hpp>

#include "physics/Actor.h"

// Turns by `Rotate` (Euler degrees about the world axes) and back, waiting at both ends.
class Rotator : public Actor {
public:
    bool Auto = true;
    glm::vec3 Rotate{0.0f};
    float Time = 2.0f;
    float PauseBegin = 1.0f;
    float PauseEnd = 1.0f;

    void Activate(int num) override;
    const char* Kind() const override { return "rotator"; }

protected:
    void onStart() override;
};
