#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; under non-uniform scale it takes the largest axis.
class SphereCollider : public Collider {
public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 localCenter() const override { return center_; }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
