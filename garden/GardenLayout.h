#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class VirtualCamera;
}  // namespace engine

// Places the hand area just below the board's near edge once the board knows
// its size (the size is drawn when the board is created), before the hand
// reads its rest position. On a phone narrower than the reference screen
// (a tall one) the camera frames for the screen's own width, so the bomb and
// the next pair beside the hand stay on screen.
class GardenLayout : public engine::Component {
public:
    engine::Handle<engine::Object> HandArea;         // set in the scene
    engine::Handle<engine::VirtualCamera> Camera;     // set in the scene
    float Gap = 1.9f;                                // world units between the board's near edge and the hand

protected:
    void onStart() override;
    void onUpdate() override;
};
