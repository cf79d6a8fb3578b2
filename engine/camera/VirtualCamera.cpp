/*
 * Works out where a camera should stand to frame its target group and eases towards that
 * placement. Enabled cameras sit in a shared registry, from which live() picks one per scene. Each
 * frame updateState() takes the unsmoothed position and look point, moves the stored pair part of
 * the way and writes the result to the transform. The stored pair, not the transform, carries the
 * smoothing from frame to frame.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/CameraFollow.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Looked up every frame by the brain: kept by enable and disable, not searched.
EnabledSet<VirtualCamera>& registry() {
    static EnabledSet<VirtualCamera> cameras;
    return cameras;
}
}  // namespace

VirtualCamera::~VirtualCamera() { registry().remove(this); }

void VirtualCamera::onEnable() {
    // The stored placement may be stale after a spell disabled, so the next update jumps instead
    // of gliding from it.
    needsSnap_ = true;
    registry().add(this);
}

void VirtualCamera::onDisable() { registry().remove(this); }

VirtualCamera* VirtualCamera::live(Scene& scene) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* vc : registry().items()) {
        if (&vc->object().scene() != &scene || vc->isDestroying() || vc->object().isDestroying()) continue;
        // Strictly greater, so on equal priority the camera met first in the registry stays.
        if (!best || vc->priority_ > best->priority_) best = vc;
    }
    return best;
}

void VirtualCamera::setFieldOfView(float degrees) {
    if (!std::isfinite(degrees) || degrees <= 0.0f || degrees >= 180.0f) {
        logError("VirtualCamera::setFieldOfView: " + std::to_string(degrees) + " is outside (0, 180) degrees");
        return;
    }
    fieldOfView_ = degrees;
}

void VirtualCamera::setDamping(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        logError("VirtualCamera::setDamping: " + std::to_string(seconds) + " is not a time constant >= 0");
        return;
    }
    damping_ = seconds;
}

void VirtualCamera::setAspect(float aspect) {
    if (!std::isfinite(aspect) || aspect <= 0.0f) {
        logError("VirtualCamera::setAspect: " + std::to_string(aspect) + " is not a positive width/height ratio");
        return;
    }
    aspect_ = aspect;
}

CameraFollow* VirtualCamera::follow() const { return getComponent<CameraFollow>(); }

void VirtualCamera::setFramingCurve(std::vector<glm::vec2> points) {
    for (const glm::vec2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.y < 0.0f) {
            logError("VirtualCamera::setFramingCurve: (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                     ") is not a finite radius with a framed radius >= 0; curve left as it was");
            return;
        }
    }
    // framedRadius() takes the first segment whose end reaches the radius, which works only on
    // points in ascending order.
    std::sort(points.begin(), points.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
    framingCurve_ = std::move(points);
}

float VirtualCamera::framedRadius(float radius) const {
    if (framingCurve_.empty()) return radius;
    if (radius <= framingCurve_.front().x) return framingCurve_.front().y;
    for (std::size_t i = 1; i < framingCurve_.size(); ++i) {
        const glm::vec2 a = framingCurve_[i - 1], b = framingCurve_[i];
        // Between points (1, 2) and (3, 6), a radius of 2 is halfway and frames 4.
        if (radius <= b.x) return b.x > a.x ? glm::mix(a.y, b.y, (radius - a.x) / (b.x - a.x)) : b.y;
    }
    return framingCurve_.back().y;
}

float VirtualCamera::framingDistance(float radius) const {
    radius = framedRadius(radius);
    float half = glm::radians(fieldOfView_) * 0.5f;
    // The horizontal half angle follows from the vertical one and the aspect: at 40 degrees and
    // aspect 0.5 it is about 10.3 degrees against 20, which moves a sphere of radius 1 from about
    // 2.9 to 5.6 units away.
    if (fit_ == FramingFit::Narrower) half = std::min(half, std::atan(std::tan(half) * aspect_));
    return std::max(radius, 0.0f) / std::sin(half);
}

glm::vec3 VirtualCamera::offsetShift(const glm::vec3& toCamera) const {
    const float distance = glm::length(toCamera);
    if (screenOffset_ == glm::vec2(0.0f) || distance < 1e-6f) return glm::vec3(0.0f);
    const glm::vec3 forward = -toCamera / distance;
    const glm::quat rotation = lookRotation(forward, kUp);
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    // Half the height of the view at the centre's distance, in world units. At 40 degrees and
    // distance 10 it is about 3.64, so a screen offset of y = 0.5 slides the camera 1.82 down.
    const float halfHeight = distance * std::tan(glm::radians(fieldOfView_) * 0.5f);
    // Sliding the camera up moves what it sees down the screen.
    return -(up * (screenOffset_.y * halfHeight) + right * (screenOffset_.x * halfHeight * aspect_));
}

glm::vec3 VirtualCamera::desiredLookPoint() const {
    const CameraTargetGroup* group = group_.get();
    if (!group) return lookPoint_;
    const glm::vec3 center = group->center();
    const std::optional<glm::vec3> framed = framedPosition();
    // The look point gets the same shift as the position, so the camera slides without turning.
    return framed ? center + offsetShift(*framed - center) : center;
}

glm::vec3 VirtualCamera::desiredPosition() const {
    const std::optional<glm::vec3> framed = framedPosition();
    if (!framed) return transform().position();
    // framedPosition() has a value only when there is a group, so the handle can be dereferenced
    // here.
    return *framed + offsetShift(*framed - group_.get()->center());
}

std::optional<glm::vec3> VirtualCamera::framedPosition() const {
    const CameraFollow* f = follow();
    const CameraTargetGroup* group = group_.get();
    if (!f || !group) return std::nullopt;
    const glm::vec3 offset = f->followOffset();
    // Only here does the offset's length count; below it gives just the direction. An offset near
    // zero has no direction to normalise.
    if (group->isEmpty() || glm::length(offset) < 1e-6f) return group->center() + offset;
    return group->center() + glm::normalize(offset) * framingDistance(group->members().front().radius);
}

void VirtualCamera::snap() {
    position_ = desiredPosition();
    lookPoint_ = desiredLookPoint();
    needsSnap_ = false;
    apply();
}

void VirtualCamera::updateState() {
    const Time& time = Engine::current().time();
    // Both the brain and this camera's own late update call this; a second step in one frame would
    // smooth twice.
    if (lastFrame_ == time.frameCount) return;
    lastFrame_ = time.frameCount;
    if (needsSnap_ || damping_ <= 0.0f) {
        snap();
        return;
    }
    // The exponential makes the easing independent of frame rate: two half steps cover as much as
    // one whole. With damping 0.25 s, a 1/60 s frame covers about 6.4% of the way.
    const float k = 1.0f - std::exp(-time.deltaTime / damping_);
    position_ += (desiredPosition() - position_) * k;
    lookPoint_ += (desiredLookPoint() - lookPoint_) * k;
    apply();
}

void VirtualCamera::apply() {
    Transform& t = transform();
    const glm::vec3 toLook = lookPoint_ - position_;
    // With the look point on the camera there is no direction to face, so the old rotation stays.
    const glm::quat rotation = glm::length(toLook) > 1e-6f ? lookRotation(toLook, kUp) : t.rotation();
    t.setPositionAndRotation(position_, rotation);
}

}  // namespace engine
