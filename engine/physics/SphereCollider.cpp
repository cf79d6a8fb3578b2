/*
 * Stores a sphere's centre and radius, calls shapeChanged() after each change, and builds the
 * Bullet sphere from the scaled radius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine {

void SphereCollider::setCenter(const glm::vec3& center) {
    center_ = center;
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    radius_ = std::fabs(radius);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
    // Radius 0.5 under scale (1, 3, 2) gives 1.5.
    return std::make_unique<btSphereShape>(radius_ * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace engine
