/*
 * Turns points and vectors into JSON for the snapshot, rounded so that the numbers stay short:
 * screen points to one decimal, vector components to three.
 */
#include "minipuzzles/MiniPuzzleSnapshot.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/ui/Screen.h"

namespace {

float Rounded(float v, float scale) { return std::round(v * scale) / scale; }

}  // namespace

nlohmann::json MiniPuzzleSnapshot::ScreenPoint(const glm::vec3& world) {
    const engine::Camera* camera = engine::Camera::main();
    // With no main camera both coordinates are null, so the keys are still there to read.
    if (!camera) return {{"x", nullptr}, {"y", nullptr}};
    const glm::vec2 p = camera->worldToReferencePixels(world);
    return {{"x", Rounded(p.x, 10.0f)}, {"y", Rounded(p.y, 10.0f)}};
}

nlohmann::json MiniPuzzleSnapshot::Three(const glm::vec3& v) {
    return nlohmann::json::array({Rounded(v.x, 1000.0f), Rounded(v.y, 1000.0f), Rounded(v.z, 1000.0f)});
}

nlohmann::json MiniPuzzleSnapshot::Four(const glm::vec4& v) {
    return nlohmann::json::array({Rounded(v.x, 1000.0f), Rounded(v.y, 1000.0f), Rounded(v.z, 1000.0f), Rounded(v.w, 1000.0f)});
}
