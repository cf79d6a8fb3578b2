#include "ui/SharedEffects.h"

#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Object;
using engine::Scene;

// The win's confetti is placed at the camera itself; chips bursting from the
// lens would fill the screen, so the burst sits a little way down the view
// (the root keeps the world's axes, and a level camera looks down and ahead)
// and the chips fall across the play area.
Object& BuildFinalConfetti(Scene& scene) {
    Object& root = scene.createObject("FinalConfetti");
    Object& burst = BuildParticleBurst(scene, "Burst", engine::ParticleSystem::Kind::Confetti, 120, 2.5f, 3.5f, 0.07f, 4.0f);
    burst.transform().setParent(&root.transform(), false);
    burst.transform().setLocalPosition({0.0f, -2.4f, 0.8f});
    root.destroy(4.0f);
    return root;
}

}  // namespace

Object& BuildParticleBurst(Scene& scene, const char* name, engine::ParticleSystem::Kind kind, int count, float lifetime,
                           float speed, float size, float seconds) {
    Object& root = scene.createObject(name);
    auto& ps = root.addComponent<engine::ParticleSystem>();
    auto& s = ps.settings();
    s.kind = kind;
    s.burstCount = count;
    s.lifetime = lifetime;
    s.speed = speed;
    s.size = size;
    if (kind == engine::ParticleSystem::Kind::Confetti) {
        s.palette = {{0.23f, 0.48f, 0.84f, 1}, {0.95f, 0.76f, 0.19f, 1}, {0.88f, 0.28f, 0.24f, 1},
                     {0.94f, 0.55f, 0.71f, 1}, {0.35f, 0.72f, 0.36f, 1}, {0.24f, 0.76f, 0.8f, 1}};
    }
    root.destroy(seconds);
    return root;
}

void RegisterSharedEffects(engine::Resources& resources) {
    if (!resources.contains("FX/Ink")) {
        resources.addTemplate("FX/Ink", [](Scene& s) -> Object& {
            return BuildParticleBurst(s, "Ink", engine::ParticleSystem::Kind::InkSplash, 18, 0.8f, 2.5f, 0.22f, 1.5f);
        });
    }
    if (!resources.contains("FX/FinalConfetti")) resources.addTemplate("FX/FinalConfetti", BuildFinalConfetti);
}
