#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class WaterBody;

// A float of a ship: lifts its body only while its position is inside the
// water box (in x and z), damps linear and angular motion there, and with
// `Engine` set pushes along the body's forward axis.
class Buoyancy2 : public engine::Component {
public:
    bool Engine = false;
    float EnginePower = 0.0f;
    float Inertion = 0.97f;
    float buoyantForce = 8.0f;
    float depthPower = 1.0f;
    float offsetY = 0.0f;
    std::string waterVolumeTag = "Water";

    void SetDepthPower(float value);
    float GetDepthPower() const { return depthPower; }
    void SetEnginePower(float power) { EnginePower = power; }
    bool IsUnderWater() const;
    bool IsFloating() const;
    bool InWater() const { return isWaterBodySet; }
    float UnderWaterBuoyantForce() const { return underWaterBuoyantForce; }

protected:
    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override { Lift(other); }
    void onTriggerExit(engine::Collider& other) override;

private:
    void Lift(engine::Collider& other);

    engine::Handle<engine::Rigidbody> rb;
    engine::Handle<engine::Collider> coll;
    engine::Handle<WaterBody> waterBody;
    float _objectYValue = 0.0f;
    float _yBound = 0.0f;
    bool isWaterBodySet = false;
    std::int32_t waterCount = 0;
    float underWaterBuoyantForce = 0.0f;
};
