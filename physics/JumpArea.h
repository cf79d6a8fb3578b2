#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider;
}

// A jump pad: a trigger that pushes a "Player" body entering it along the
// pad's local up, as a continuous force for that one physics step.
class JumpArea : public engine::Component {
public:
    float Power = 1.0f;

protected:
    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Handle<engine::Collider> _collider;
};
