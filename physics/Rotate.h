#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

// Spins its object about its own axes.
class Rotate : public engine::Component {
public:
    float speed = 1.0f;
    glm::vec3 eulerAngles{0.0f};  // degrees per second before `speed`

protected:
    void onUpdate() override;
};
