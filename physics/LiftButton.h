#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class Actor;

// A floor button: a "Player" entering its trigger activates `Target` with
// `Num` loops; the button's "Body" sinks, stays down `Sleep` s, rises and
// re-arms.
class LiftButton : public engine::Component {
public:
    engine::Handle<Actor> Target;
    float Push = 0.3f;
    float Sleep = 3.0f;
    std::int32_t Num = 2;

    void Activate();
    void OnComplete();
    bool Pressed() const { return _activated; }

protected:
    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Handle<engine::Object> _body;
    glm::vec3 _startPosition{0.0f};
    engine::Handle<engine::Collider> _collider;
    bool _activated = false;
};
