/*
 * Each late update picks a material from the shared GameWorld::Speed for the renderer found at
 * creation.
 */
#include "physics/ColorByTimeSpeed.h"

#include "engine/render/Renderer.h"
#include "pathpuzzle/GameWorld.h"

void ColorByTimeSpeed::onCreate() { _renderer = getComponent<engine::Renderer>(); }

void ColorByTimeSpeed::onLateUpdate() {
    engine::Renderer* renderer = _renderer.get();
    if (!renderer) return;
    const float speed = GameWorld::Speed;
    const std::shared_ptr<engine::Material>& wanted = speed < 1.0f ? Stopped : Active;
    // Assigned only when it differs from the current one.
    if (renderer->sharedMaterial() != wanted) renderer->setSharedMaterial(wanted);
}
