#pragma once

#include "engine/scene/Component.h"

// On a fixed camera framed for the portrait reference screen: on a phone
// taller than the reference the view widens so the scene keeps the width it
// had; on a landscape screen it narrows to `LandscapeFieldOfView` (when set),
// so what filled a portrait phone's width fills the middle of a landscape one
// at full height instead of shrinking to a strip.
class CameraFit : public engine::Component {
public:
    float LandscapeFieldOfView = 0.0f;  // vertical, in degrees; 0 keeps the camera's own

protected:
    void onStart() override;
    void onUpdate() override;

private:
    float _portrait = 0.0f;  // the camera's own field of view
};
