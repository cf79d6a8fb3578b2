/*
 * Describes a capsule by centre, radius, full height and axis, from which a shape is built for a
 * given world scale.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; `height` is the full length, caps included.
class CapsuleCollider : public Collider {
public:
    // makeShape() uses these values as indices into the scale vector, so they must stay 0, 1 and
    // 2.
    enum class Axis { X = 0, Y = 1, Z = 2 };

    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    Axis axis() const { return axis_; }
    void setAxis(Axis axis);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 localCenter() const override { return center_; }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    // With the default radius, the cap centres are 1 apart.
    float height_ = 2.0f;
    Axis axis_ = Axis::Y;
};

}  // namespace engine
