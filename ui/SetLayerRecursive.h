#pragma once

#include "engine/scene/Component.h"

// At start, gives every descendant its object's layer (a panel built from
// parts lands on one layer as a whole).
class SetLayerRecursive : public engine::Component {
protected:
    void onStart() override;
};
