#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

namespace engine {
class LineRenderer;
}

// Draws the predicted flight of a thrown object as a polyline that ends on
// the first surface of `Layer` it meets (or `maxCurveLength` from the start),
// and puts the `End` marker on its last point. Each step of the curve covers
// about `trajectoryVertDist` of path, whatever the speed.
class BallisticTrajectoryRenderer : public engine::Component {
public:
    engine::Handle<engine::LineRenderer> line;
    engine::LayerMask Layer = engine::kDefaultRaycastLayers;
    engine::Handle<engine::Object> End;
    glm::vec3 startPosition{0.0f};
    glm::vec3 startVelocity{0.0f, 0.0f, 1.0f};
    float trajectoryVertDist = 0.25f;
    float maxCurveLength = 5.0f;

    void SetBallisticValues(const glm::vec3& position, const glm::vec3& velocity);
    void DrawTrajectory();
    void ClearTrajectory();

protected:
    void onCreate() override;

private:
    bool _ready = false;
};
