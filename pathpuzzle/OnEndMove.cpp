/*
 * Registers with the world at creation. Activate reads the target's placement once and starts a
 * move and a turn with equal time and delay, so they run together; without a target nothing moves.
 */
#include "pathpuzzle/OnEndMove.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "pathpuzzle/GameWorld.h"

void OnEndMove::onCreate() {
    if (GameWorld* world = GameWorld::_instance.get()) world->Register(*this);
}

void OnEndMove::Activate() {
    const engine::Object* target = Target.get();
    if (!target) return;
    engine::TweenManager& tweens = engine::Engine::current().tweens();
    tweens.moveTo(transform(), target->transform().position(), Time).setDelay(Delay);
    tweens.rotateTo(transform(), target->transform().rotation(), Time).setDelay(Delay);
}
