#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Graphic;
}  // namespace engine

// Lets world-space interface graphics draw over the 3D scene: at start each
// graphic gets a copy of its material whose depth test is
// desiredUIComparison. Graphics that share a material share one copy.
class UIWorldSpaceOverlay : public engine::Component {
public:
    engine::CompareFunction desiredUIComparison = engine::CompareFunction::Always;
    // Empty: every active graphic in this object and its descendants, found at start.
    std::vector<engine::Handle<engine::Graphic>> uiElementsToApplyTo;
    std::map<std::shared_ptr<engine::Material>, std::shared_ptr<engine::Material>> materialMappings;

protected:
    void onStart() override;
};
