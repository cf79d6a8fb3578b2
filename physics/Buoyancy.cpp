/*
 * Trigger callbacks choose the water volume, and the fixed update turns depth below its surface
 * into forces. `waterCount` tells how many tagged volumes are overlapped; at zero, the frame
 * update lets go of the current one. A spline projector can supply the surface instead, so a river
 * needs no volume.
 */
#include "physics/Buoyancy.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/GameSound.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineProjector.h"
#include "physics/PhysicsMath.h"
#include "physics/WaterBody.h"

void Buoyancy::SetDepthPower(float value) {
    // Values outside 0 to 1 are ignored, not clamped, and the old one stays.
    if (value >= 0.0f && value <= 1.0f) depthPower = value;
}

void Buoyancy::onStart() {
    rb = getComponent<engine::Rigidbody>();
    coll = getComponent<engine::Collider>();
    if (!Projector) Projector = getComponent<engine::SplineProjector>();
}

void Buoyancy::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(waterVolumeTag)) ++waterCount;
    TrackVolume(other);
}

void Buoyancy::onTriggerStay(engine::Collider& other) { TrackVolume(other); }

void Buoyancy::onTriggerExit(engine::Collider& other) {
    if (other.object().compareTag(waterVolumeTag)) waterCount = std::max(0, waterCount - 1);
}

void Buoyancy::TrackVolume(engine::Collider& other) {
    if (!other.object().compareTag(waterVolumeTag)) return;
    // Entering another volume drops the current one, so the block below can take up the new one.
    if (isWaterBodySet && waterBody.get() && &waterBody->object() != &other.object()) {
        isWaterBodySet = false;
        waterBody = nullptr;
    }
    if (!isWaterBodySet) {
        if (WaterBody* w = other.object().getComponent<WaterBody>()) {
            waterBody = w;
            isWaterBodySet = true;
            // Only a body dropping into the water splashes; one that floats on stays quiet.
            const engine::Rigidbody* body = rb.get();
            // Loudness follows the falling speed: 2 plays at half volume, 4 or more at full.
            if (body && body->velocity().y < -1.0f) GameSound::Play("Splash", 1.0f, std::min(1.0f, -body->velocity().y / 4.0f));
        }
    }
}

void Buoyancy::onUpdate() {
    if (waterCount == 0) {
        isWaterBodySet = false;
        waterBody = nullptr;
    }
}

void Buoyancy::onFixedUpdate() {
    engine::Rigidbody* body = rb.get();
    const WaterBody* water = isWaterBodySet ? waterBody.get() : nullptr;
    const engine::SplineProjector* projector = Projector.get();
    if (!body || (!water && !projector)) return;
    pos = body->position();
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float h = pos.y;
    const engine::SplineSample* river = projector && projector->result().percent > 0.0f ? &projector->result() : nullptr;
    // A water volume takes precedence over the river for the surface height, though the river
    // still pushes below.
    if (water) {
        h = water->GetWaterY() - offsetY;
        up = water->transform().up();
    } else if (river) {
        h = river->position.y - offsetY;
        up = river->up;
    }
    // At or above the surface nothing applies, not even the stick.
    if (!(h > pos.y)) return;
    if (limit) {
        pos.y = h;
        const glm::vec3 now = transform().position();
        transform().setPosition({now.x, now.y + (pos.y - now.y) * depthPower, now.z});
    }
    const float mass = body->mass();
    // Lift scales with mass, so heavy and light bodies accelerate alike. With force 8, mass 2,
    // depthPower 1 and depth 0.5 it is 8; depth beyond 1 adds nothing.
    body->addForce({0.0f, buoyantForce * mass * std::clamp(depthPower * (h - pos.y), 0.0f, 1.0f), 0.0f});
    body->setAngularVelocity(body->angularVelocity() * Inertion);
    if (river) {
        // Runs from 0.8 on level water to 2.0 on a vertical slope; an `up` tilted by 60 degrees
        // gives 1.4.
        const float s = 0.8f + (2.0f - 0.8f) * std::clamp(1.0f - glm::dot(up, glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1.0f);
        const glm::vec3 push = river->forward * WaterSpeed * s;
        if (physicsmath::Finite(push)) body->addForce(push, engine::ForceMode::Impulse);
    }
    const engine::DirectionInput& stick = engine::Input::direction();
    if (UnderControl && stick.pressed) {
        body->addForce(glm::vec3(stick.x, 0.0f, stick.y) * WaterSpeed, engine::ForceMode::Impulse);
    }
}
