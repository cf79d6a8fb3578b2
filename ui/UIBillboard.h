#pragma once

#include "engine/scene/Component.h"

// Keeps its object turned the way the main camera looks (world-space labels
// read square-on whatever the camera's angle or roll).
class UIBillboard : public engine::Component {
protected:
    // Late, so the camera has already been placed for this frame.
    void onLateUpdate() override;
};
