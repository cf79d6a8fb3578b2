#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine

// A pickup: a "Player" entering it takes it once (praise, sound), its body
// shrinks away over 0.8 s and the coin is destroyed.
class Coin : public engine::Component {
public:
    engine::Handle<engine::Object> Body;

    void OnComplete();
    bool Taken() const { return _taken; }

protected:
    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Handle<engine::Collider> _collider;
    engine::Handle<engine::AudioSource> _audioSource;
    bool _taken = false;
};
