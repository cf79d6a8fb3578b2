/*
 * Describes a box by its local centre and edge lengths, from which a shape is built for a given
 * world scale.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box in the object's local space.
class BoxCollider : public Collider {
public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 localCenter() const override { return center_; }

private:
    glm::vec3 center_{0.0f};
    // Full edge lengths before scaling, reaching 0.5 to each side by default.
    glm::vec3 size_{1.0f};
};

}  // namespace engine
