/*
 * Lifts a body by how far its collider's centre lies below the water surface, with optional engine
 * thrust. Lift first adopts a volume and applies force only on a later call, leaving the surface
 * height in `_yBound` for the state queries. The frame update forgets the volume once no tagged
 * trigger is overlapped.
 */
#include "physics/Buoyancy2.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "physics/WaterBody.h"

void Buoyancy2::SetDepthPower(float value) {
    if (value >= 0.0f && value <= 1.0f) depthPower = value;
}

void Buoyancy2::onStart() {
    rb = getComponent<engine::Rigidbody>();
    // Falls back to a parent's body, so this component can sit on a child part.
    if (!rb) rb = object().getComponentInParent<engine::Rigidbody>();
    coll = getComponent<engine::Collider>();
}

bool Buoyancy2::IsUnderWater() const {
    const engine::Collider* c = coll.get();
    // True only when the collider's top is below the surface height stored by Lift.
    return isWaterBodySet && waterBody.get() && c && _yBound > c->bounds().max().y;
}

bool Buoyancy2::IsFloating() const { return isWaterBodySet && waterBody.get() && !IsUnderWater(); }

void Buoyancy2::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(waterVolumeTag)) ++waterCount;
    Lift(other);
}

void Buoyancy2::onTriggerExit(engine::Collider& other) {
    if (other.object().compareTag(waterVolumeTag)) waterCount = std::max(0, waterCount - 1);
}

void Buoyancy2::onUpdate() {
    if (waterCount == 0) {
        isWaterBodySet = false;
        waterBody = nullptr;
    }
}

void Buoyancy2::Lift(engine::Collider& other) {
    if (!other.object().compareTag(waterVolumeTag)) return;
    const glm::vec3 p = transform().position();
    const engine::Bounds box = other.bounds();
    // Checks the footprint in x and z only; the height is compared with the surface further down.
    if (!(box.min().x < p.x && p.x < box.max().x && box.min().z < p.z && p.z < box.max().z)) return;
    if (isWaterBodySet && waterBody.get() && &waterBody->object() != &other.object()) {
        isWaterBodySet = false;
        waterBody = nullptr;
    }
    if (!isWaterBodySet) {
        // Lift starts with the next callback.
        if (WaterBody* w = other.object().getComponent<WaterBody>()) {
            waterBody = w;
            isWaterBodySet = true;
        }
        return;
    }
    const WaterBody* water = waterBody.get();
    engine::Rigidbody* body = rb.get();
    const engine::Collider* own = coll.get();
    if (!water || !body) return;
    _objectYValue = (own ? own->bounds().center.y : p.y) + offsetY;
    _yBound = water->GetWaterY();
    if (!(_objectYValue < _yBound)) return;
    // The share of full lift: depthPower 0.5 at depth 1 gives 0.5, and it stops growing at 1.
    const float k = std::clamp(depthPower * (_yBound - _objectYValue), 0.0f, 1.0f);
    underWaterBuoyantForce = k;
    body->addForce({0.0f, buoyantForce * body->mass() * k, 0.0f});
    body->setAngularVelocity(body->angularVelocity() * Inertion);
    // Damps travel as well as spin, once per lift applied.
    body->setVelocity(body->velocity() * Inertion);
    // The thrust follows the body's own z axis and is reached only below the surface.
    if (Engine) body->addRelativeForce({0.0f, 0.0f, EnginePower});
}
