#pragma once

#include <vector>

#include "engine/scene/Handle.h"
#include "physics/Actor.h"

// Activates a list of actors together, once per scene. With `Auto` it
// collects every active actor on its object and below at start (itself
// included) without activating them.
class ActorList : public Actor {
public:
    bool Auto = false;
    std::vector<engine::Handle<Actor>> Actors;

    void Activate(int num) override;
    const char* Kind() const override { return "list"; }

protected:
    void onStart() override;
};
