#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider;
class Rigidbody;
class SplineProjector;
}  // namespace engine

class WaterBody;

// Floats a rigid body on a water volume or on a river described by a spline:
// lift grows with depth, angular motion is damped, the river's direction
// carries the body downstream (harder where the water slopes) and, with
// `UnderControl`, the direction stick pushes it.
class Buoyancy : public engine::Component {
public:
    bool UnderControl = false;
    float Inertion = 0.97f;
    float WaterSpeed = 0.3f;
    float buoyantForce = 8.0f;
    float depthPower = 1.0f;
    float offsetY = 0.0f;
    bool limit = false;
    std::string waterVolumeTag = "Water";
    engine::Handle<engine::SplineProjector> Projector;

    void SetDepthPower(float value);
    float GetDepthPower() const { return depthPower; }

    bool InWater() const { return isWaterBodySet; }
    int WaterCount() const { return waterCount; }
    const glm::vec3& Pos() const { return pos; }

protected:
    void onStart() override;
    void onFixedUpdate() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void TrackVolume(engine::Collider& other);

    engine::Handle<engine::Rigidbody> rb;
    engine::Handle<engine::Collider> coll;
    engine::Handle<WaterBody> waterBody;
    bool isWaterBodySet = false;
    std::int32_t waterCount = 0;
    glm::vec3 pos{0.0f};
};
