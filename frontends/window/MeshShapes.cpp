#include "frontends/window/MeshShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace frontend {

namespace {

constexpr std::array<std::string_view, kMeshShapeCount> kNames = {
    "Box", "RoundedBox", "Sphere", "Cylinder", "Cone", "Capsule", "Plane",
    "Disc", "Ring", "Triangle", "Square", "Diamond", "Star", "Cross", "Bead"};

constexpr float kPi = glm::pi<float>();

class Builder {
public:
    MeshData data;

    std::uint32_t vertex(const glm::vec3& p, const glm::vec3& n) {
        data.vertices.push_back({p, n});
        return static_cast<std::uint32_t>(data.vertices.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        data.indices.insert(data.indices.end(), {a, b, c});
    }
    // A quad a-b-c-d counter-clockwise seen from where its normal points.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // A flat polygon in the x-z plane, facing +y, as a fan around its centre.
    // Points go counter-clockwise seen from above (+y), i.e. x toward -z.
    void flatFan(const glm::vec3& centre, const std::vector<glm::vec3>& ring) {
        const glm::vec3 up{0, 1, 0};
        std::uint32_t c = vertex(centre, up);
        std::uint32_t first = static_cast<std::uint32_t>(data.vertices.size());
        for (const auto& p : ring) vertex(p, up);
        for (std::uint32_t i = 0; i < ring.size(); ++i) {
            std::uint32_t next = first + (i + 1) % static_cast<std::uint32_t>(ring.size());
            triangle(c, next, first + i);
        }
    }
    void flatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
        const glm::vec3 up{0, 1, 0};
        std::uint32_t ia = vertex(a, up), ib = vertex(b, up), ic = vertex(c, up), id = vertex(d, up);
        triangle(ia, ic, ib);
        triangle(ia, id, ic);
    }
};

// Point on the unit circle in the x-z plane, angle measured from +x toward +z.
glm::vec3 onCircle(float angle, float radius, float y = 0.0f) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A cube's faces: normal and two in-plane axes (u x v = normal) for the winding.
constexpr std::array<std::array<glm::vec3, 3>, 6> kCubeFaces = {{
    {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
    {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
    {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}},
    {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
    {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
    {{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}},
}};

void addBox(Builder& b, const glm::vec3& half) {
    for (const auto& f : kCubeFaces) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        auto corner = [&](float su, float sv) { return (n + u * su + v * sv) * half; };
        std::uint32_t a = b.vertex(corner(-1, -1), n);
        std::uint32_t c1 = b.vertex(corner(1, -1), n);
        std::uint32_t c2 = b.vertex(corner(1, 1), n);
        std::uint32_t d = b.vertex(corner(-1, 1), n);
        b.quad(a, c1, c2, d);
    }
}

// A latitude-longitude sphere of radius r whose middle is stretched by
// `stretch` along y (a capsule when stretch > 0).
void addSphere(Builder& b, float r, float stretch, int rings, int segments) {
    std::uint32_t base = static_cast<std::uint32_t>(b.data.vertices.size());
    for (int i = 0; i <= rings; ++i) {
        float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);  // 0 at the top
        float y = std::cos(phi);
        float s = std::sin(phi);
        float offset = stretch * (i <= rings / 2 ? 0.5f : -0.5f);
        for (int j = 0; j <= segments; ++j) {
            float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            glm::vec3 n{s * std::cos(theta), y, s * std::sin(theta)};
            b.vertex(n * r + glm::vec3(0, offset, 0), n);
        }
        if (stretch > 0.0f && i == rings / 2) {
            // The cylinder part: repeat the equator one stretch lower.
            for (int j = 0; j <= segments; ++j) {
                float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
                glm::vec3 n{std::cos(theta), 0, std::sin(theta)};
                b.vertex(n * r + glm::vec3(0, -0.5f * stretch, 0), n);
            }
        }
    }
    int rows = rings + (stretch > 0.0f ? 1 : 0);
    std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < segments; ++j) {
            std::uint32_t a = base + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j);
            std::uint32_t c = a + stride;
            b.quad(a, a + 1, c + 1, c);
        }
    }
}

// A sphere of radius r cut from an icosahedron whose faces are split into
// frequency^2 triangles each: the triangles are nearly even, so none are
// spent on the crowded poles of a latitude-longitude sphere. About 5 x
// frequency edges run around any outline, like a ring of that many segments.
void addIcosphere(Builder& b, float r, int frequency) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const std::array<glm::vec3, 12> corners = {{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                                {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                                {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}}};
    static constexpr std::array<std::array<int, 3>, 20> kFaces = {{
        {0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
        {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}}};
    // Points on shared edges are made once: keyed by their exact grid position
    // as barycentric steps of the two corners with the smaller indices.
    std::map<std::array<int, 6>, std::uint32_t> made;
    auto point = [&](const std::array<int, 3>& face, int i, int j) {
        const int k = frequency - i - j;
        std::array<std::pair<int, int>, 3> weights = {{{face[0], i}, {face[1], j}, {face[2], k}}};
        std::sort(weights.begin(), weights.end());
        std::array<int, 6> key{};
        for (std::size_t w = 0; w < 3; ++w) {
            key[2 * w] = weights[w].second == 0 ? -1 : weights[w].first;
            key[2 * w + 1] = weights[w].second;
        }
        if (auto found = made.find(key); found != made.end()) return found->second;
        const glm::vec3 n = glm::normalize(corners[face[0]] * static_cast<float>(i) +
                                           corners[face[1]] * static_cast<float>(j) +
                                           corners[face[2]] * static_cast<float>(k));
        return made[key] = b.vertex(n * r, n);
    };
    for (const auto& face : kFaces) {
        for (int i = 0; i < frequency; ++i) {
            for (int j = 0; i + j < frequency; ++j) {
                b.triangle(point(face, i + 1, j), point(face, i, j + 1), point(face, i, j));
                if (i + j + 2 <= frequency)
                    b.triangle(point(face, i + 1, j), point(face, i + 1, j + 1), point(face, i, j + 1));
            }
        }
    }
}

// A cylinder (topRadius == bottomRadius) or cone of height 1 with caps.
void addCylinder(Builder& b, float bottomRadius, float topRadius, int segments) {
    const float slope = (bottomRadius - topRadius);  // over height 1
    std::uint32_t base = static_cast<std::uint32_t>(b.data.vertices.size());
    for (int j = 0; j <= segments; ++j) {
        float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        glm::vec3 n = glm::normalize(glm::vec3(std::cos(theta), slope, std::sin(theta)));
        b.vertex(onCircle(theta, topRadius, 0.5f), n);
        b.vertex(onCircle(theta, bottomRadius, -0.5f), n);
    }
    for (int j = 0; j < segments; ++j) {
        std::uint32_t t0 = base + 2 * static_cast<std::uint32_t>(j), b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
        if (topRadius > 0.0f) {
            b.quad(t0, t1, b1, b0);
        } else {
            b.triangle(t0, b1, b0);  // a cone's tip: the top edge has no length
        }
    }
    auto cap = [&](float y, float radius, float ny) {
        if (radius <= 0.0f) return;
        std::uint32_t c = b.vertex({0, y, 0}, {0, ny, 0});
        std::uint32_t first = static_cast<std::uint32_t>(b.data.vertices.size());
        for (int j = 0; j < segments; ++j) {
            float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            b.vertex(onCircle(theta, radius, y), {0, ny, 0});
        }
        for (int j = 0; j < segments; ++j) {
            std::uint32_t p = first + static_cast<std::uint32_t>(j);
            std::uint32_t q = first + static_cast<std::uint32_t>((j + 1) % segments);
            if (ny > 0) b.triangle(c, q, p); else b.triangle(c, p, q);
        }
    };
    cap(0.5f, topRadius, 1.0f);
    cap(-0.5f, bottomRadius, -1.0f);
}

// A box with rounded edges: each face is a grid whose outer rows lie on the
// rounding, `arcSteps` rows per edge spaced by angle, so the flat middle is
// one quad and the triangles go where the surface bends.
void addRoundedBox(Builder& b, float radius, int arcSteps) {
    const float inner = 0.5f - radius;
    // Face coordinates on the unit cube whose rounded images are evenly spaced
    // in angle: 0 to 45 degrees on this face, the rest is the neighbour's.
    std::vector<float> grid;
    for (int j = arcSteps; j >= 0; --j) {
        grid.push_back(-(inner + radius * std::tan(kPi / 4.0f * static_cast<float>(j) / static_cast<float>(arcSteps))));
    }
    for (int j = 0; j <= arcSteps; ++j) {
        grid.push_back(inner + radius * std::tan(kPi / 4.0f * static_cast<float>(j) / static_cast<float>(arcSteps)));
    }
    const glm::vec3 core{inner};
    const auto n = static_cast<std::uint32_t>(grid.size());
    for (const auto& f : kCubeFaces) {
        const glm::vec3 normal = f[0], u = f[1], v = f[2];
        std::uint32_t base = static_cast<std::uint32_t>(b.data.vertices.size());
        for (float su : grid) {
            for (float sv : grid) {
                const glm::vec3 p = normal * 0.5f + u * su + v * sv;  // on the unit cube
                const glm::vec3 dir = p - glm::clamp(p, -core, core);
                const float len = glm::length(dir);
                const glm::vec3 out = len > 1e-6f ? dir / len : normal;
                b.vertex(glm::clamp(p, -core, core) + out * radius, out);
            }
        }
        for (std::uint32_t i = 0; i + 1 < n; ++i) {
            for (std::uint32_t j = 0; j + 1 < n; ++j) {
                std::uint32_t a = base + i * n + j;
                b.quad(a, a + n, a + n + 1, a + 1);
            }
        }
    }
}

std::vector<glm::vec3> regularPolygon(int corners, float radius, float startAngle) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < corners; ++i) {
        out.push_back(onCircle(startAngle + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(corners), radius));
    }
    return out;
}

void addRing(Builder& b, float outer, float inner, int segments) {
    const glm::vec3 up{0, 1, 0};
    std::uint32_t base = static_cast<std::uint32_t>(b.data.vertices.size());
    for (int j = 0; j < segments; ++j) {
        float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        b.vertex(onCircle(theta, outer), up);
        b.vertex(onCircle(theta, inner), up);
    }
    for (int j = 0; j < segments; ++j) {
        std::uint32_t o0 = base + 2 * static_cast<std::uint32_t>(j), i0 = o0 + 1;
        std::uint32_t o1 = base + 2 * static_cast<std::uint32_t>((j + 1) % segments), i1 = o1 + 1;
        b.triangle(o0, i0, o1);
        b.triangle(i0, i1, o1);
    }
}

}  // namespace

std::string_view meshShapeName(MeshShape shape) {
    auto i = static_cast<std::size_t>(shape);
    return i < kNames.size() ? kNames[i] : std::string_view("Box");
}

std::optional<MeshShape> meshShapeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<MeshShape>(i);
    }
    return std::nullopt;
}

bool isFlat(MeshShape shape) {
    return shape >= MeshShape::Plane && shape <= MeshShape::Cross;
}

MeshDetail meshDetail(int level) {
    // Level 1 is what a crop on the phone board needs (about 100 pixels
    // across): a 108-triangle rounded box and a 280-triangle sphere look the
    // same there as the full ones at 768.
    static constexpr MeshDetail kLevels[kMeshDetailLevels] = {{8, 6, 1}, {14, 10, 1}, {24, 16, 3}};
    return kLevels[std::clamp(level, 0, kFullDetail)];
}

int meshDetailForPixels(float pixels) {
    if (!(pixels < 240.0f)) return kFullDetail;  // also NaN and infinity: a shape around the camera
    return pixels < 40.0f ? 0 : 1;
}

MeshData buildMesh(MeshShape shape, int level) {
    const MeshDetail d = meshDetail(level);
    // Flat round marks get a finer circle than solids: their outline is all they show.
    const int flatSegments = d.segments + d.segments / 3;
    Builder b;
    switch (shape) {
        case MeshShape::Box: addBox(b, glm::vec3(0.5f)); break;
        case MeshShape::RoundedBox: addRoundedBox(b, 0.12f, d.roundSteps); break;
        case MeshShape::Sphere: addIcosphere(b, 0.5f, (d.segments + 4) / 5); break;
        case MeshShape::Bead: addIcosphere(b, 0.5f, std::max(1, (d.segments + 4) / 5 - 1)); break;
        case MeshShape::Capsule: addSphere(b, 0.25f, 0.5f, d.rings, d.segments); break;
        case MeshShape::Cylinder: addCylinder(b, 0.5f, 0.5f, d.segments); break;
        case MeshShape::Cone: addCylinder(b, 0.5f, 0.0f, d.segments); break;
        case MeshShape::Plane: b.flatQuad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}); break;
        case MeshShape::Square: b.flatQuad({-0.4f, 0, 0.4f}, {0.4f, 0, 0.4f}, {0.4f, 0, -0.4f}, {-0.4f, 0, -0.4f}); break;
        case MeshShape::Disc: b.flatFan({0, 0, 0}, regularPolygon(flatSegments, 0.5f, 0.0f)); break;
        case MeshShape::Ring: addRing(b, 0.5f, 0.3f, flatSegments); break;
        case MeshShape::Triangle: b.flatFan({0, 0, 0}, regularPolygon(3, 0.5f, kPi / 2.0f)); break;
        case MeshShape::Diamond: b.flatFan({0, 0, 0}, {{0.5f, 0, 0}, {0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0, -0.5f}}); break;
        case MeshShape::Star: {
            std::vector<glm::vec3> ring;
            for (int i = 0; i < 10; ++i) {
                float r = i % 2 == 0 ? 0.5f : 0.2f;
                ring.push_back(onCircle(kPi / 2.0f + 2.0f * kPi * static_cast<float>(i) / 10.0f, r));
            }
            b.flatFan({0, 0, 0}, ring);
            break;
        }
        case MeshShape::Cross: {
            const float w = 0.15f, l = 0.5f;
            b.flatQuad({-l, 0, w}, {l, 0, w}, {l, 0, -w}, {-l, 0, -w});
            b.flatQuad({-w, 0, l}, {w, 0, l}, {w, 0, w}, {-w, 0, w});
            b.flatQuad({-w, 0, -w}, {w, 0, -w}, {w, 0, -l}, {-w, 0, -l});
            break;
        }
        case MeshShape::Count: addBox(b, glm::vec3(0.5f)); break;
    }
    return std::move(b.data);
}

}  // namespace frontend
