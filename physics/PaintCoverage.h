#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Signal.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class PaintThrower;
class PhysicsLevel;

// The paint scene's goal: a square on the floor to cover in its own paint.
// The square is a grid of cells; a cell counts while a live decal of the
// square's paint (`Paint`, an index into the painter's paints) covers its
// centre. The share covered shows on `Label`; reaching `Share` wins. Every
// throw counts as a move, and the paint buttons choose the painter's paint.
class PaintCoverage : public engine::Component {
public:
    glm::vec2 Min{-1.5f, 1.5f};  // the square on the floor (x, z)
    glm::vec2 Max{1.5f, 4.5f};
    float FloorY = 0.0f;
    int Cells = 8;  // along each side
    int Paint = 1;
    float Share = 0.6f;
    engine::Handle<engine::Text> Label;
    engine::Handle<PaintThrower> Thrower;
    engine::Handle<PhysicsLevel> Level;
    std::vector<engine::Handle<engine::Button>> PaintButtons;  // one per paint, in order
    std::string PaintName = "blue";

    // The share of cells covered now, 0..1.
    float Covered() const;

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void Choose(int paint);

    int _throwsSeen = 0;
    int _chosen = -1;
    std::vector<engine::Subscription> _clicks;
};
