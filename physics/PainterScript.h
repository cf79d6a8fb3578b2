#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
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

    void Paint(const glm::vec3& location);

    // Decals made and not yet destroyed.
    int LiveDecals() const;

protected:
    void onCreate() override;

private:
    std::vector<engine::Handle<engine::Object>> _decals;
};
