#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle in interface or screen space (y grows down).
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Edges included, so neighbouring buttons both claim their shared edge.
    bool contains(glm::vec2 p) const {
        const glm::vec2 hi = max();
        return p.x >= min.x && p.y >= min.y && p.x <= hi.x && p.y <= hi.y;
    }
    // The rectangle spanned by two corners in any order.
    static Rect fromCorners(glm::vec2 a, glm::vec2 b) { return {glm::min(a, b), glm::abs(b - a)}; }
};

}  // namespace engine
