#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/MathUtil.h"
#include "engine/render/Renderer.h"

namespace engine {

// A polyline of constant width through its points.
class LineRenderer : public Renderer {
public:
    const std::vector<glm::vec3>& points() const { return points_; }
    void setPoints(std::vector<glm::vec3> points) { points_ = std::move(points); }
    std::size_t pointCount() const { return points_.size(); }
    // Resizes the list, keeping the first points (new ones at the origin).
    void setPointCount(std::size_t count) { points_.resize(count, glm::vec3(0.0f)); }
    // Out-of-range indices are reported and ignored.
    void setPoint(std::size_t index, const glm::vec3& point);

    float width() const { return width_; }
    void setWidth(float width) { width_ = width; }
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    // Points in world space (true) or in the object's local space.
    bool useWorldSpace() const { return worldSpace_; }
    void setUseWorldSpace(bool world) { worldSpace_ = world; }

private:
    std::vector<glm::vec3> points_;
    float width_ = 0.1f;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    bool worldSpace_ = true;
};

}  // namespace engine
