#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine {

void BoxCollider::setCenter(const glm::vec3& center) {
    center_ = center;
    shapeChanged();
}

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = glm::abs(size);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
    const glm::vec3 half = size_ * scale * 0.5f;
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside the box; a thin slab needs a thinner one.
    const float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(0.04f, smallest * 0.2f));
    return box;
}

}  // namespace engine
