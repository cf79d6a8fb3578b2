#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider;
}

// A water volume: a trigger tagged "Water" whose surface lies `surfaceLevel`
// above the volume object's origin.
class WaterBody : public engine::Component {
public:
    float surfaceLevel = 0.0f;

    float GetWaterY() const;
    float GetYBound() const { return surfaceLevel; }

protected:
    void onStart() override;

private:
    engine::Handle<engine::Collider> coll;
};
