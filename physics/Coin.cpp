/*
 * Runs a pickup from setup to removal: onTriggerEnter claims the coin, gives its feedback, then
 * hands over to a tween that ends in OnComplete.
 */
#include "physics/Coin.h"

#include "core/GameSound.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
#include "ui/UICanvas.h"

void Coin::onCreate() {
    _collider = getComponent<engine::Collider>();
    _audioSource = getComponent<engine::AudioSource>();
    if (engine::Collider* c = _collider.get()) c->setIsTrigger(true);
}

void Coin::onTriggerEnter(engine::Collider& other) {
    if (_taken || !other.object().compareTag("Player")) return;
    // Set first, so a second contact during the 0.8 s shrink is ignored.
    _taken = true;
    if (engine::Collider* c = _collider.get()) c->setEnabled(false);
    if (UICanvas* canvas = UICanvas::_instance.get()) canvas->ShowAmazing();
    // A source without a clip also falls back to the shared sound.
    if (engine::AudioSource* audio = _audioSource.get(); audio && audio->clip()) audio->play();
    else GameSound::Play("Coin");
    engine::Object* body = Body.get();
    // Nothing to shrink, so the coin goes at once.
    if (!body) {
        OnComplete();
        return;
    }
    engine::Engine::current().tweens().scaleTo(body->transform(), glm::vec3(0.0f), 0.8f).onComplete([this] { OnComplete(); });
}

void Coin::OnComplete() { object().destroy(); }
