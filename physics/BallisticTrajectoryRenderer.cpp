#include "physics/BallisticTrajectoryRenderer.h"

#include <vector>

#include <glm/geometric.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Engine.h"
#include "physics/PhysicsMath.h"

namespace {

// A curve never needs more points than this; it also bounds the work of a
// degenerate setting (a tiny step with a long curve).
constexpr std::size_t kMaxPoints = 4096;

}  // namespace

void BallisticTrajectoryRenderer::onCreate() {
    if (!line) line = getComponent<engine::LineRenderer>();
    _ready = true;
}

void BallisticTrajectoryRenderer::SetBallisticValues(const glm::vec3& position, const glm::vec3& velocity) {
    startPosition = position;
    startVelocity = velocity;
}

void BallisticTrajectoryRenderer::DrawTrajectory() {
    std::vector<glm::vec3> points{startPosition};
    glm::vec3 p = startPosition;
    glm::vec3 v = startVelocity;
    const glm::vec3 gravity = engine::Engine::current().physics().gravity();
    engine::RaycastHit hit;
    bool hitSomething = false;
    // A zero velocity has no direction and no time step: the curve is its start alone.
    if (!physicsmath::Finite(v) || glm::length(v) <= 1e-6f || !(trajectoryVertDist > 0.0f)) {
        physicsmath::WarnOnce("BallisticTrajectoryRenderer: startVelocity is zero or not finite, nothing to draw");
    } else {
        while (points.size() < kMaxPoints) {
            const float speed = glm::length(v);
            if (!(speed > 1e-6f) || !physicsmath::Finite(p)) break;
            const float t = trajectoryVertDist / speed;
            const glm::vec3 nextV = v + gravity * t;
            const glm::vec3 next = p + nextV * t;
            // The ray runs along the piece of curve it stands for (not along the
            // tangent), so the line cannot slip through a surface between two
            // points and start its next ray inside it.
            const glm::vec3 chord = next - p;
            const float chordLength = glm::length(chord);
            if (chordLength > 1e-6f && engine::raycast({p, chord / chordLength}, hit, chordLength, Layer)) {
                hitSomething = true;
                break;
            }
            if (glm::length(p - startPosition) >= maxCurveLength) break;
            v = nextV;
            p = next;
            points.push_back(p);
        }
    }
    if (hitSomething) points.push_back(hit.point);
    if (engine::LineRenderer* l = line.get()) l->setPoints(points);
    if (!points.empty() && _ready) {
        if (engine::Object* end = End.get()) end->transform().setPosition(points.back());
    }
}

void BallisticTrajectoryRenderer::ClearTrajectory() {
    if (engine::LineRenderer* l = line.get()) l->setPointCount(0);
}
