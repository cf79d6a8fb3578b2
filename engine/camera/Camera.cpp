#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Active, enabled cameras in the order they were made: finding the main one
// must not walk the scenes on every touch and every frame.
EnabledSet<Camera>& enabledCameras() {
    static EnabledSet<Camera> cameras;
    return cameras;
}

bool isMainIn(const Camera& camera, const Scene& scene) {
    return &camera.object().scene() == &scene && !camera.isDestroying() && !camera.object().isDestroying() &&
           camera.isActiveAndEnabled() && camera.object().compareTag("MainCamera");
}

}  // namespace

Camera::~Camera() { enabledCameras().remove(this); }

void Camera::onEnable() { enabledCameras().add(this); }

void Camera::onDisable() { enabledCameras().remove(this); }

Camera* Camera::main() {
    if (!Engine::exists()) return nullptr;
    Engine& engine = Engine::current();
    for (Scene* scene : {&engine.scene(), &engine.persistentScene()}) {
        // Several: the earliest made wins.
        for (Camera* camera : enabledCameras().items()) {
            if (isMainIn(*camera, *scene)) return camera;
        }
    }
    return nullptr;
}

void Camera::setFieldOfView(float degrees) {
    if (!std::isfinite(degrees) || degrees <= 0.0f || degrees >= 180.0f) {
        logError("Camera::setFieldOfView: " + std::to_string(degrees) + " is outside (0, 180) degrees");
        return;
    }
    fieldOfView_ = degrees;
}

void Camera::setClipPlanes(float nearClip, float farClip) {
    if (!(nearClip > 0.0f) || !(farClip > nearClip) || !std::isfinite(farClip)) {
        logError("Camera::setClipPlanes: need 0 < near < far, got " + std::to_string(nearClip) + ", " +
                 std::to_string(farClip));
        return;
    }
    near_ = nearClip;
    far_ = farClip;
}

glm::vec3 Camera::worldToScreen(const glm::vec3& world, glm::vec2 screenSize) const {
    const glm::vec3 local = transform().inverseTransformDirection(world - transform().position());
    const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    const float aspect = screenSize.x / screenSize.y;
    // Perspective divide by the forward distance; a point exactly on the eye
    // plane has no screen position, so it is pushed a hair in front.
    const float depth = std::abs(local.z) < 1e-7f ? 1e-7f : local.z;
    const float ndcX = local.x / (depth * tanHalf * aspect);
    const float ndcY = local.y / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * screenSize.x, (1.0f - ndcY) * 0.5f * screenSize.y, local.z};
}

glm::vec2 Camera::worldToReferencePixels(const glm::vec3& world) const {
    return Screen::toReference(glm::vec2(worldToScreen(world)));
}

Ray Camera::screenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    const float aspect = screenSize.x / screenSize.y;
    const float ndcX = screenPoint.x / screenSize.x * 2.0f - 1.0f;
    const float ndcY = 1.0f - screenPoint.y / screenSize.y * 2.0f;
    const glm::vec3 local{ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f};
    Ray ray;
    ray.origin = transform().position() + transform().transformDirection(local * near_);
    ray.direction = glm::normalize(transform().transformDirection(local));
    return ray;
}

glm::mat4 Camera::viewMatrix() const {
    // World to camera-local (x right, y up, z forward), then z flipped into
    // OpenGL's view space, which looks down -z.
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // Rotation and position only: a scaled camera object does not scale the view.
    glm::mat4 cameraToWorld = glm::mat4_cast(transform().rotation());
    cameraToWorld[3] = glm::vec4(transform().position(), 1.0f);
    return flipZ * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far_);
}

}  // namespace engine
