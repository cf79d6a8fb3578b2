/*
 * Tracks which gates the boat has been through and opens the level's goal after the last one.
 * Gates may be taken in any order, and a passed gate stays passed because its flag is never
 * cleared during play.
 */
#include "physics/BoatGates.h"

#include <algorithm>
#include <string>

#include "core/GameSound.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "physics/PhysicsLevel.h"

int BoatGates::PassedCount() const { return int(std::count(_passed.begin(), _passed.end(), true)); }

void BoatGates::onStart() {
    _passed.assign(Gates.size(), false);
    // With no gates to pass, the goal is open from the start.
    if (PhysicsLevel* level = Level.get()) level->GoalOpen = Gates.empty();
    ShowCount();
}

void BoatGates::ShowCount() {
    engine::Text* label = Label.get();
    if (!label) return;
    const int passed = PassedCount();
    label->setText(passed == Count() ? "Every gate passed: on to the dock!"
                                     : "Gates " + std::to_string(passed) + " / " + std::to_string(Count()));
}

void BoatGates::onUpdate() {
    const engine::Object* boat = Boat.get();
    if (!boat) return;
    const glm::vec3 at = boat->transform().position();
    for (std::size_t i = 0; i < Gates.size() && i < _passed.size(); ++i) {
        engine::Object* gate = Gates[i].get();
        const engine::Collider* box = gate ? gate->getComponent<engine::Collider>() : nullptr;
        // Tests the boat's position, a single point, so its hull touching the box is not enough.
        if (_passed[i] || !box || !box->bounds().contains(at)) continue;
        _passed[i] = true;
        if (Passed) {
            for (engine::MeshRenderer* r : gate->getComponentsInChildren<engine::MeshRenderer>(true)) r->setSharedMaterial(Passed);
        }
        // The flag is already set, so the count includes this gate: the first plays at 1.0, the
        // third at 1.24.
        GameSound::Play("Gate", 1.0f + 0.12f * float(PassedCount() - 1));
        if (PhysicsLevel* level = Level.get(); level && PassedCount() == Count()) level->GoalOpen = true;
        ShowCount();
    }
}
