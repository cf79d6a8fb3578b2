#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class LineRenderer;
}

// A bob on a rope from a pivot, integrated by the component itself in fixed
// 0.01 s sub-steps (no physics bodies): gravity and rope tension go into the
// velocity, and the bob never ends a sub-step farther than the rope from the
// pivot. The bob is shown interpolated between the last two sub-steps. The
// pivot may move; the rope follows it.
class Pendulum : public engine::Component {
public:
    engine::Handle<engine::LineRenderer> Line;
    engine::Handle<engine::Object> Pivot;
    engine::Handle<engine::Object> Bob;
    float mass = 1.0f;
    float ropeLength = 2.0f;
    glm::vec3 bobStartingPosition{0.0f};
    bool bobStartingPositionSet = false;
    glm::vec3 gravityDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 tensionDirection{0.0f};
    float tensionForce = 0.0f;
    float gravityForce = 0.0f;
    glm::vec3 currentVelocity{0.0f};
    glm::vec3 currentStatePosition{0.0f};
    glm::vec3 previousStatePosition{0.0f};
    float dt = 0.01f;
    float currentTime = 0.0f;
    float accumulator = 0.0f;

    void PendulumInit();
    void ResetPendulumForces();
    void ResetPendulumPosition();
    void MoveBob(const glm::vec3& position);
    glm::vec3 PendulumUpdate(const glm::vec3& statePosition, float deltaTime);
    static glm::vec3 GetPointOnLine(const glm::vec3& start, const glm::vec3& end, float distanceFromStart);

    // One physics step's work (the accumulator and the display), at game time `now`.
    void Step(float now);

protected:
    void onStart() override;
    void onFixedUpdate() override;

private:
    glm::vec3 PivotPosition() const;
};
