#pragma once

#include "engine/render/ParticleSystem.h"

namespace engine {
class Object;
class Resources;
class Scene;
}  // namespace engine

// Effects more than one mode draws, registered by each mode that uses them
// (repeat calls keep what is there): "FX/Ink", the splash of a pop or a
// paint hit, and "FX/FinalConfetti", the burst a won level rains down from
// the camera.
void RegisterSharedEffects(engine::Resources& resources);

// A one-shot particle burst that removes itself after `seconds`; confetti
// takes the crop colours. The building block of every burst effect.
engine::Object& BuildParticleBurst(engine::Scene& scene, const char* name, engine::ParticleSystem::Kind kind, int count,
                                   float lifetime, float speed, float size, float seconds);
