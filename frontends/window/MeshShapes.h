#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace frontend {

// The procedural shapes the window can draw. Every shape fits the unit cube
// centred on the origin (a sphere has diameter 1, a cylinder height 1), so
// an object's scale is its size in world units. Flat shapes lie in the x-z
// plane facing +y (seen from above on the board) and are drawn from both sides.
enum class MeshShape : std::uint8_t {
    Box,
    RoundedBox,
    Sphere,
    Cylinder,
    Cone,
    Capsule,
    Plane,
    // Flat marks that tell crop colours apart without relying on colour.
    Disc,
    Ring,
    Triangle,
    Square,
    Diamond,
    Star,
    Cross,
    // A low sphere (about a quarter of the sphere's triangles) for small
    // parts: leaves, beads, crowns.
    Bead,
    Count
};

inline constexpr std::size_t kMeshShapeCount = static_cast<std::size_t>(MeshShape::Count);

std::string_view meshShapeName(MeshShape shape);
std::optional<MeshShape> meshShapeFromName(std::string_view name);  // case-sensitive, as meshShapeName
bool isFlat(MeshShape shape);

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Triangles as indexed vertices. Solids wind counter-clockwise seen from
// outside, because the window culls their back faces; flat shapes are drawn
// from both sides, so theirs does not matter. Lighting uses the normals.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Detail levels: how finely round shapes are cut. Every generator takes its
// segment counts from MeshDetail, so a new shape built from them follows the
// triangle budget without a table of its own.
inline constexpr int kMeshDetailLevels = 3;
inline constexpr int kFullDetail = kMeshDetailLevels - 1;

struct MeshDetail {
    int segments;    // around a circle
    int rings;       // pole to pole on a sphere
    int roundSteps;  // along the rounding of one edge of a rounded box
};
MeshDetail meshDetail(int level);

// The level for a shape whose bounding sphere covers `pixels` in diameter on
// screen: small things need few triangles, they cannot show more.
int meshDetailForPixels(float pixels);

MeshData buildMesh(MeshShape shape, int level = kFullDetail);

}  // namespace frontend
