/*
 * Measures the offset once at creation, so later updates keep that gap and override other moves of
 * the target.
 */
#include "physics/DUpdatePosition.h"

void DUpdatePosition::onCreate() {
    if (engine::Object* target = Target.get(); target && UseOffset) {
        _offset = target->transform().position() - transform().position();
    }
}

void DUpdatePosition::onUpdate() {
    if (engine::Object* target = Target.get()) target->transform().setPosition(transform().position() + _offset);
}
