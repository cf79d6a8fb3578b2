#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Material;
class ObjectTemplate;
}

// The scene's paint-splash spawner: from a point it shoots a random bundle of
// short rays and sticks a randomly sized and turned decal on every surface a
// ray hits; each decal lasts 25 s.
class PainterScript : public engine::Component {
public:
    static engine::Handle<PainterScript> Instance;

    std::shared_ptr<const engine::ObjectTemplate> PaintPrefab;
    static constexpr std::int32_t MinSplashs = 5;
    static constexpr std::int32_t MaxSplashs = 15;
    static constexpr float SplashRange = 2.0f;
    static constexpr float MinScale = 0.25f;
    static constexpr float MaxScale = 2.5f;
    static constexpr float DecalLife = 25.0f;

    bool mDrawDebug = false;
    glm::vec3 mHitPoint{0.0f};
    std::vector<engine::Ray> mRaysDebug;

    // The paints to choose from and the one in use: a splash's decals take
    // its material (none: the template's own look).
    std::vector<std::shared_ptr<engine::Material>> Paints;
    int Current = 0;

    void Paint(const glm::vec3& location);

    // Decals made and not yet destroyed.
    int LiveDecals() const;
    // A live decal: where it sits, its radius and the paint it was made with.
    struct Splat {
        glm::vec3 position;
        glm::vec3 normal;
        float radius;
        int paint;
    };
    std::vector<Splat> LiveSplats() const;

protected:
    void onCreate() override;

private:
    struct Made {
        engine::Handle<engine::Object> decal;
        float radius;
        int paint;
    };
    std::vector<Made> _decals;
};
