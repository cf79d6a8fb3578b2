/*
 * Stores a capsule's dimensions and builds the matching Bullet shape for a given world scale; each
 * setter asks for a rebuild through shapeChanged().
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine {

void CapsuleCollider::setCenter(const glm::vec3& center) {
    center_ = center;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = std::fabs(radius);
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = std::fabs(height);
    shapeChanged();
}

void CapsuleCollider::setAxis(Axis axis) {
    axis_ = axis;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
    // The section stays round, so the larger cross scale sets the radius. Along Y with scale (1,
    // 3, 2), radius 0.5 and height 2, the radius becomes 1 and the cylinder 6 - 2 = 4.
    const int along = static_cast<int>(axis_);
    const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    const float radius = radius_ * across;
    // Bullet's height is the distance between the cap centres.
    const float cylinder = std::max(0.0f, height_ * scale[along] - 2.0f * radius);
    // A height below twice the radius leaves a cylinder of 0, which makes a sphere.
    switch (axis_) {
        case Axis::X: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case Axis::Z: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        case Axis::Y: break;
    }
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

}  // namespace engine
