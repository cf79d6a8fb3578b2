#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

// Drifts its object at a constant world velocity.
class Movement : public engine::Component {
public:
    glm::vec3 movementVector{0.0f};  // world units per second

protected:
    void onUpdate() override;
};
