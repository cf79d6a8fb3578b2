#pragma once

#include "engine/scene/Component.h"

// Base of the switchable movers. Activate(num) starts the motion with `num`
// tween loops (-1 forever, 2 out and back, 1 out only); while running an
// actor ignores further activations.
class Actor : public engine::Component {
public:
    virtual void Activate(int num) { (void)num; }
    bool Activated() const { return _activated; }
    // A short word for what the actor is ("lift", "ledge"...), for scripted play.
    virtual const char* Kind() const { return "actor"; }

protected:
    bool _activated = false;
};
