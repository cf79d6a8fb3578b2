#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "pathpuzzle/BlockLineColor.h"

// One end of a line on a block. The level check pairs it with the connector
// at the same spot of a neighbouring block (or of its own block).
class LBConnector : public engine::Component {
public:
    BlockLineColor Color = BlockLineColor::Yellow;
    // The line piece this connector colours.
    engine::Handle<engine::Renderer> Line;

    // x and z to whole numbers (halves to even), y to the connector height.
    void UpdatePosition();
};
