#pragma once

#include "engine/scene/MathUtil.h"
#include "pathpuzzle/BlockLineColor.h"

// Display colours of the line colours (the level tools' connector marks).
class BlockLineColorUtils {
public:
    static engine::Color GetColor(BlockLineColor color);
};
