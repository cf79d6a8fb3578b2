#include "physics/ActorList.h"

void ActorList::onStart() {
    if (!Auto) return;
    for (Actor* actor : object().getComponentsInChildren<Actor>()) {
        if (actor->isActiveAndEnabled()) Actors.emplace_back(actor);
    }
}

void ActorList::Activate(int num) {
    if (_activated) return;
    _activated = true;
    // Copy: an activation may touch the list (its own entry returns at once).
    const std::vector<engine::Handle<Actor>> actors = Actors;
    for (const engine::Handle<Actor>& entry : actors) {
        if (Actor* actor = entry.get()) actor->Activate(num);
    }
}
