#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

// Places the hand area just below the board's near edge once the board knows
// its size (the size is drawn when the board is created), before the hand
// reads its rest position.
class GardenLayout : public engine::Component {
public:
    engine::Handle<engine::Object> HandArea;  // set in the scene
    float Gap = 1.9f;                         // world units between the board's near edge and the hand

protected:
    void onStart() override;
};
