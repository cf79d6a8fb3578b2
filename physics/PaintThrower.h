#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
struct Finger;
class ObjectTemplate;
}  // namespace engine

class BallisticTrajectoryRenderer;

// Aims and throws paint balls: dragging a finger sets the throw (the drag's
// direction on screen is the direction on the ground, its length the
// strength) and the preview redraws every frame; lifting it throws a ball
// from this object's position.
class PaintThrower : public engine::Component {
public:
    engine::Handle<BallisticTrajectoryRenderer> Trajectory;
    std::shared_ptr<const engine::ObjectTemplate> BallPrefab;
    float PixelsPerSpeed = 40.0f;
    float MinSpeed = 3.0f;
    float MaxSpeed = 11.0f;

    bool Aiming() const { return _finger >= 0; }
    glm::vec3 Velocity() const { return _velocity; }
    int Throws() const { return _throws; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    void Aim(const engine::Finger& finger);
    void Throw();

    int _finger = -1;
    glm::vec2 _from{0.0f};
    glm::vec3 _velocity{0.0f};
    int _throws = 0;
    engine::Subscription _down, _move, _up;
};
