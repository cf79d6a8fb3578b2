#pragma once

#include "engine/scene/Component.h"

// On the camera of a scene framed for the portrait screen: on a landscape
// screen the view narrows to `LandscapeFieldOfView`, so what fills a
// portrait phone's width fills the middle of a landscape one at full height
// instead of shrinking to a strip; portrait keeps the camera's own view.
class LandscapeZoom : public engine::Component {
public:
    float LandscapeFieldOfView = 30.0f;  // vertical, in degrees

protected:
    void onStart() override;
    void onUpdate() override;

private:
    float _portrait = 0.0f;  // the camera's own field of view
};
