#include "physics/Pendulum.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Engine.h"
#include "physics/PhysicsMath.h"

namespace {

// A late pendulum, or a stalled clock, must not run seconds of sub-steps in one physics step.
constexpr int kMaxSubSteps = 100;

}  // namespace

glm::vec3 Pendulum::PivotPosition() const {
    const engine::Object* pivot = Pivot.get();
    return pivot ? pivot->transform().position() : transform().position();
}

void Pendulum::onStart() {
    if (engine::Object* bob = Bob.get()) {
        bobStartingPosition = bob->transform().position();
        bobStartingPositionSet = true;
    }
    PendulumInit();
    if (engine::LineRenderer* line = Line.get()) line->setPointCount(2);
    // The clock starts now, so a pendulum made late does not replay the time before it.
    currentTime = float(engine::Engine::current().time().time);
    previousStatePosition = currentStatePosition;
}

void Pendulum::PendulumInit() {
    const engine::Object* bob = Bob.get();
    if (bob) ropeLength = glm::distance(PivotPosition(), bob->transform().position());
    ResetPendulumForces();
}

void Pendulum::ResetPendulumForces() {
    currentVelocity = glm::vec3(0.0f);
    if (const engine::Object* bob = Bob.get()) currentStatePosition = bob->transform().position();
}

void Pendulum::ResetPendulumPosition() {
    if (bobStartingPositionSet) MoveBob(bobStartingPosition);
    else PendulumInit();
}

void Pendulum::MoveBob(const glm::vec3& position) {
    if (!physicsmath::Finite(position)) {
        physicsmath::WarnOnce("Pendulum: refused a non-finite bob position");
        return;
    }
    if (engine::Object* bob = Bob.get()) bob->transform().setPosition(position);
    currentStatePosition = position;
    previousStatePosition = position;
}

glm::vec3 Pendulum::GetPointOnLine(const glm::vec3& start, const glm::vec3& end, float distanceFromStart) {
    // A bob exactly on the pivot has no direction: it stays there.
    const glm::vec3 d = end - start;
    const float length = glm::length(d);
    if (!(length > 1e-9f)) return start;
    return start + d / length * distanceFromStart;
}

glm::vec3 Pendulum::PendulumUpdate(const glm::vec3& s, float deltaTime) {
    const glm::vec3 g = engine::Engine::current().physics().gravity();
    const float gLength = glm::length(g);
    gravityForce = mass * gLength;
    gravityDirection = physicsmath::Normalized(g, glm::vec3(0.0f, -1.0f, 0.0f), "Pendulum gravity");
    currentVelocity += gravityDirection * gravityForce * deltaTime;

    const glm::vec3 p = PivotPosition();
    const glm::vec3 q = currentStatePosition + currentVelocity * deltaTime;
    const float distance = glm::distance(p, q);
    const bool taut = distance > ropeLength ||
                      std::fabs(distance - ropeLength) <= 1e-6f * std::max({1.0f, distance, ropeLength});
    const glm::vec3 toPivot = p - currentStatePosition;
    const glm::vec3 beforeTension = currentVelocity;
    if (taut && glm::length(toPivot) > 1e-9f && ropeLength > 0.0f) {
        tensionDirection = glm::normalize(toPivot);
        const float cosTheta = std::clamp(glm::dot(-tensionDirection, gravityDirection), -1.0f, 1.0f);
        tensionForce = mass * gLength * cosTheta + mass * glm::dot(currentVelocity, currentVelocity) / ropeLength;
        currentVelocity += tensionDirection * tensionForce * deltaTime;
    }
    const glm::vec3 n = s + currentVelocity * deltaTime;
    // A taut rope holds the bob at its full length and lets it move only across
    // the rope: the velocity keeps the across-rope speed gravity gave it and
    // turns with the rope. Left as the tension step makes them, the bob creeps
    // inside the rope each sub-step and the clipping eats most of the swing's
    // energy within a minute.
    const glm::vec3 result = GetPointOnLine(p, n, taut ? ropeLength : std::min(glm::distance(p, n), ropeLength));
    if (taut) {
        const glm::vec3 rOld = -toPivot;
        const glm::vec3 rNew = result - p;
        const float lOld = glm::length(rOld), lNew = glm::length(rNew);
        if (lOld > 1e-9f && lNew > 1e-9f) {
            const glm::vec3 uOld = rOld / lOld, uNew = rNew / lNew;
            const float speed = glm::length(beforeTension - uOld * glm::dot(beforeTension, uOld));
            const glm::vec3 across = currentVelocity - uNew * glm::dot(currentVelocity, uNew);
            const float acrossLength = glm::length(across);
            if (acrossLength > 1e-9f) currentVelocity = across * (speed / acrossLength);
            else currentVelocity = glm::vec3(0.0f);
        }
    }
    return result;
}

void Pendulum::onFixedUpdate() { Step(float(engine::Engine::current().time().fixedTime)); }

void Pendulum::Step(float now) {
    const float frameTime = now - currentTime;
    currentTime = now;
    if (std::isfinite(frameTime) && frameTime > 0.0f) accumulator += frameTime;
    accumulator = std::min(accumulator, dt * kMaxSubSteps);
    if (dt > 0.0f) {
        while (accumulator >= dt) {
            previousStatePosition = currentStatePosition;
            currentStatePosition = PendulumUpdate(currentStatePosition, dt);
            accumulator -= dt;
        }
    }
    const float alpha = dt > 0.0f ? accumulator / dt : 1.0f;
    const glm::vec3 shown = currentStatePosition * alpha + previousStatePosition * (1.0f - alpha);
    if (engine::Object* bob = Bob.get()) bob->transform().setPosition(shown);
    if (engine::LineRenderer* line = Line.get()) {
        if (line->pointCount() < 2) line->setPointCount(2);
        line->setPoint(0, PivotPosition());
        line->setPoint(1, shown);
    }
}
