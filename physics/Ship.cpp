#include "physics/Ship.h"

#include "physics/Buoyancy2.h"

void Ship::Activate(int /*num: a ship runs until the scene ends*/) {
    if (_activated) return;
    _activated = true;
    if (Buoyancy2* e = Eng1.get()) e->Engine = true;
    if (Buoyancy2* e = Eng2.get()) e->Engine = true;
}
