#pragma once

#include <glm/vec3.hpp>

#include "physics/Actor.h"

// A lift that rises `Height` and sinks back, without pauses.
class Lift : public Actor {
public:
    bool Auto = true;
    float Height = 2.0f;
    float Time = 2.0f;

    void Activate(int num) override;
    const char* Kind() const override { return "lift"; }

protected:
    void onCreate() override;
    void onStart() override;

private:
    glm::vec3 _startPosition{0.0f};
};
