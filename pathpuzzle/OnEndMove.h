#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "pathpuzzle/IEnd.h"

namespace engine {
class Object;
}

// Flies its object to Target's placement when the level is solved.
class OnEndMove : public engine::Component, public IEnd {
public:
    engine::Handle<engine::Object> Target;
    float Time = 1.0f;   // seconds of flight
    float Delay = 0.0f;  // seconds before it starts

    void Activate() override;

protected:
    void onCreate() override;
};
