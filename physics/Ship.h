#pragma once

#include "engine/scene/Handle.h"
#include "physics/Actor.h"

class Buoyancy2;

// A ship whose two float engines start when it is activated (once per scene).
class Ship : public Actor {
public:
    engine::Handle<Buoyancy2> Eng1;
    engine::Handle<Buoyancy2> Eng2;

    void Activate(int num) override;
    const char* Kind() const override { return "ship"; }
};
