#pragma once

#include "engine/scene/Component.h"

// The thin slab just under a cube's top face, a little wider than the cube.
class CubeBorder : public engine::Component {
protected:
    void onLateUpdate() override;
};
