/*
 * Drives a press as a chain of callbacks: the target starts, the body sinks, a delay runs, the
 * body rises, and only then does _activated clear. That flag spans the whole chain, so entries in
 * between do nothing. With the defaults a cycle lasts 0.3 + 3 + 0.3 = 3.6 s.
 */
#include "physics/LiftButton.h"

#include "core/GameSound.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
#include "physics/Actor.h"

void LiftButton::onCreate() {
    if (engine::Transform* body = transform().findChild("Body")) {
        _body = &body->object();
        _startPosition = body->localPosition();
    }
    _collider = getComponent<engine::Collider>();
    if (engine::Collider* c = _collider.get()) c->setIsTrigger(true);
}

void LiftButton::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag("Player")) Activate();
}

void LiftButton::Activate() {
    Actor* target = Target.get();
    if (_activated || !target) return;
    target->Activate(Num);
    _activated = true;
    GameSound::Play("Switch");
    engine::Object* body = _body.get();
    // With no body to move, the delay alone holds the button, which re-arms after Sleep.
    if (!body) {
        OnComplete();
        return;
    }
    engine::Engine::current()
        .tweens()
        .localMoveYTo(body->transform(), _startPosition.y - Push, 0.3f)
        .onComplete([this] { OnComplete(); });
}

void LiftButton::OnComplete() {
    invoke("release", Sleep, [this] {
        // Looked up again, as the body may be gone after the wait.
        engine::Object* body = _body.get();
        if (!body) {
            _activated = false;
            return;
        }
        engine::Engine::current()
            .tweens()
            .localMoveYTo(body->transform(), _startPosition.y, 0.3f)
            .onComplete([this] { _activated = false; });
    });
}
