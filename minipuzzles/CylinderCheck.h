#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class Cylinder;

// The lock of nine dials: 0-2 and 6-8 are the outer groups, 3-5 the middle
// one. When the middle dials show faces 3, 4 and 1 the middle group shrinks
// away and the outer groups slide together.
class CylinderCheck : public engine::Component {
public:
    std::vector<engine::Handle<Cylinder>> Cylinders;

    static constexpr float kMergeSeconds = 0.8f;
    static constexpr float kSlideDelay = 1.0f;
    static constexpr float kSlide = 1.5f;

    void DoMerge();
    bool Merged() const { return _merged; }

protected:
    void onLateUpdate() override;

private:
    bool _merged = false;
};
