#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Material;
class Text;
}  // namespace engine

class PhysicsLevel;

// The gates on the boat's way to the dock: the boat passes a gate when it is
// inside the gate's collider box, and the gate turns to the `Passed` look.
// Until every gate is passed the level's goal stays shut (the dock does not
// count); the count shows on `Label`.
class BoatGates : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> Gates;
    engine::Handle<engine::Object> Boat;
    engine::Handle<PhysicsLevel> Level;
    engine::Handle<engine::Text> Label;
    std::shared_ptr<engine::Material> Passed;

    int PassedCount() const;
    int Count() const { return int(Gates.size()); }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void ShowCount();

    std::vector<bool> _passed;
};
