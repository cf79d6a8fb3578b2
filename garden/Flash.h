#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/MathUtil.h"

// A soft round flash facing the camera: it widens and fades out, then goes.
// Drawn unlit in its colour; no random draws, so effects never shift the
// game's seeded sequence.
class Flash : public engine::Component {
public:
    float Size = 1.0f;     // world units across at its widest
    float Seconds = 0.25f;
    engine::Color Tint{1.0f, 1.0f, 1.0f, 0.8f};

    // A flash at `position` in the active scene.
    static Flash& Spawn(const glm::vec3& position, const engine::Color& tint, float size, float seconds);

protected:
    void onLateUpdate() override;

private:
    float _age = 0.0f;
};
