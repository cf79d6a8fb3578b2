#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

// Bobs its object up and down about the height it started at, leaving x and z
// to whatever else moves it.
class MoveUpDown : public engine::Component {
public:
    float Speed = 5.0f;   // radians per second
    float Height = 0.5f;  // amplitude, world units

protected:
    void onStart() override;
    void onLateUpdate() override;

private:
    glm::vec3 pos{0.0f};
    float _time = 0.0f;
};
