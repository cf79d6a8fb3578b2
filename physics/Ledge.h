#pragma once

#include <glm/vec3.hpp>

#include "physics/Actor.h"

// A ledge that slides to `Move` away and back, waiting at both ends.
class Ledge : public Actor {
public:
    bool Auto = true;
    glm::vec3 Move{0.0f};
    float Time = 2.0f;
    float PauseBegin = 1.0f;
    float PauseEnd = 1.0f;

    void Activate(int num) override;
    const char* Kind() const override { return "ledge"; }

protected:
    void onCreate() override;
    void onStart() override;

private:
    glm::vec3 _startPosition{0.0f};
};
