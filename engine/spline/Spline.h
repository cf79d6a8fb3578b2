#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

// One point of a spline: where it is, which way it runs and which way is up
// there (tilted with the slope), and how far along the whole curve it lies.
struct SplineSample {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float percent = 0.0f;  // 0 at the first control point, 1 at the last, by length
};

// A Catmull-Rom curve through control points given in the object's local
// space; it moves with its object. The curve is sampled into a polyline
// (`resolution` pieces per segment) when the points or the object change, and
// every query works on that polyline, so a query costs a walk over the samples.
class Spline : public Component {
public:
    const std::vector<glm::vec3>& points() const { return points_; }
    void setPoints(std::vector<glm::vec3> points);
    int resolution() const { return resolution_; }
    void setResolution(int pieces);

    // Total length of the sampled curve in world units.
    float length() const;
    // The sample at `percent` (clamped to 0..1) along the curve's length.
    SplineSample evaluate(float percent) const;
    // The point of the curve nearest to `world`. A curve with no points
    // answers its object's position.
    SplineSample project(const glm::vec3& world) const;
    // The sampled polyline in world space.
    const std::vector<glm::vec3>& samples() const;
    // Changes whenever the curve's shape or placement changes.
    std::uint64_t version() const;

private:
    void rebuild() const;
    SplineSample sampleOnPiece(std::size_t piece, float t) const;

    std::vector<glm::vec3> points_;
    int resolution_ = 12;
    std::uint64_t edits_ = 0;

    mutable std::vector<glm::vec3> samples_;
    mutable std::vector<float> distances_;  // along the curve to each sample
    mutable std::uint64_t builtVersion_ = ~0ull;
    mutable bool dirty_ = true;
};

}  // namespace engine
