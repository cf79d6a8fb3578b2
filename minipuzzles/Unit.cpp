/*
 * Tints the renderer found at creation; without one, a colour set is dropped.
 */
#include "minipuzzles/Unit.h"

#include "engine/render/Renderer.h"

void Unit::onCreate() { _renderer = object().getComponentInChildren<engine::Renderer>(true); }

void Unit::SetColor(const engine::Color& color) {
    if (engine::Renderer* r = _renderer.get()) r->material().setColor(color);
}
