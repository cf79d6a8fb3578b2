/*
 * Scatters paint decals around a point and keeps a record of them. Paint casts random rays from
 * the point, spawns a decal at each hit and notes its handle, radius and paint index. LiveDecals
 * and LiveSplats read that record, passing over decals already gone or being destroyed, and Paint
 * prunes dead entries before adding new ones.
 */
#include "physics/PainterScript.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Resources.h"
#include "physics/PhysicsMath.h"

engine::Handle<PainterScript> PainterScript::Instance;

void PainterScript::onCreate() {
    if (Instance.get()) engine::logError("More than one Painter has been instanciated in this scene!");
    Instance = this;
    if (!PaintPrefab) engine::logError("Missing Paint decal prefab!");
}

int PainterScript::LiveDecals() const {
    return int(std::count_if(_decals.begin(), _decals.end(), [](const Made& d) {
        const engine::Object* o = d.decal.get();
        return o && !o->isDestroying();
    }));
}

std::vector<PainterScript::Splat> PainterScript::LiveSplats() const {
    std::vector<Splat> out;
    for (const Made& d : _decals) {
        const engine::Object* o = d.decal.get();
        if (!o || o->isDestroying()) continue;
        // The decal's back (local -z) lies against the surface.
        out.push_back({o->transform().position(), -o->transform().forward(), d.radius, d.paint});
    }
    return out;
}

void PainterScript::Paint(const glm::vec3& location) {
    if (!physicsmath::Finite(location)) {
        physicsmath::WarnOnce("PainterScript: refused a non-finite splash location");
        return;
    }
    mHitPoint = location;
    mRaysDebug.clear();
    mDrawDebug = true;
    std::erase_if(_decals, [](const Made& d) { return !d.decal.get(); });
    // With three paints, Current = 7 gives 2 and -1 gives 0; with none, 0 is recorded.
    const int paint = Paints.empty() ? 0 : std::clamp(Current, 0, int(Paints.size()) - 1);
    engine::Engine& e = engine::Engine::current();
    engine::Random& random = e.random();
    const int n = random.range(MinSplashs, MaxSplashs);
    // Two rays more than drawn, so a draw of 5 shoots 7; a ray that hits nothing leaves no decal.
    for (int i = 0; i < n + 2; ++i) {
        const glm::vec3 d = transform().transformDirection(random.onUnitSphere() * SplashRange);
        mRaysDebug.push_back({location, d});
        engine::RaycastHit hit;
        const float length = glm::length(d);
        // The negated test also turns away a NaN length, before the division by it.
        if (!(length > 0.0f) || !engine::raycast({location, d / length}, hit, SplashRange)) continue;
        if (!PaintPrefab) continue;
        const glm::vec3 normal = physicsmath::Normalized(hit.normal, {0.0f, 1.0f, 0.0f}, "PainterScript hit normal");
        // The decal's back (local -z) lies along the normal.
        const glm::vec3 forward = -normal;
        // On a floor or ceiling forward is nearly parallel to world up, which cannot orient the
        // decal, so z serves as up there.
        const glm::vec3 up = std::fabs(forward.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
        // Scales width and height alike, and the recorded radius follows: f = 2 gives 0.25 * 2 =
        // 0.5.
        const float f = random.range(MinScale, MaxScale);
        const float turn = float(random.range(0, 359));
        const glm::quat facing = engine::lookRotation(forward, up);
        const glm::quat spin = glm::angleAxis(glm::radians(turn), normal);
        engine::Object& decal = engine::instantiate(*PaintPrefab, [&](engine::Object& o) {
            // The facing is applied first, then the turn about the normal, so the decal stays flat
            // on its surface.
            o.transform().setPositionAndRotation(hit.point, spin * facing);
            const glm::vec3 s = o.transform().localScale();
            o.transform().setLocalScale({s.x * f, s.y * f, s.z});
        });
        if (!Paints.empty()) {
            for (engine::MeshRenderer* r : decal.getComponentsInChildren<engine::MeshRenderer>(true)) {
                r->setSharedMaterial(Paints[std::size_t(paint)]);
            }
        }
        decal.destroy(DecalLife);
        // The template's disc is half a unit across before the splash's scale.
        _decals.push_back({engine::Handle<engine::Object>(&decal), 0.25f * f, paint});
    }
}
