#pragma once

#include "engine/scene/Component.h"

// On a virtual camera that frames with FramingFit::Narrower: frames for the
// screen's own width over height, at most `Widest`, instead of the reference
// portrait's. On a phone taller than the reference the sides stay in view;
// on a landscape screen (below `Widest`) the scene fills the height.
class ScreenShapeFraming : public engine::Component {
public:
    float Widest = 100.0f;

protected:
    void onUpdate() override;
};
