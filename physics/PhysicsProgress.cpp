#include "physics/PhysicsProgress.h"

#include "physics/PhysicsScenes.h"
#include "ui/SceneRecord.h"

std::string PhysicsProgress::Badge(const std::string& scene) {
    // The pendulum counts tries and the paint throws; the others are timed.
    const bool counted = scene == kPendulumScene || scene == kPaintScene;
    return SceneRecord::Badge(scene, counted ? SceneRecord::Measure::Moves : SceneRecord::Measure::Seconds);
}
