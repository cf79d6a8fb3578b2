#pragma once

#include "engine/scene/Component.h"
#include "pathpuzzle/BlockLineColor.h"

// A coloured line piece; it shows its colour's material until the level
// check recolours it.
class LBLine : public engine::Component {
public:
    BlockLineColor Color = BlockLineColor::Yellow;

    // Gives every renderer on the piece "Props/Colors/<Color>", when that
    // material exists; otherwise the piece keeps its materials.
    void ApplyColor();
};
