#pragma once

#include "engine/scene/Component.h"

// A short shake of the main camera (the bomb's blast). It sits on the camera
// object after the camera brain, so each late update it nudges the placement
// the brain has just set; the nudge dies away over the shake's time. The
// wobble is a sum of sines, not random draws, so a seeded game stays as it was.
class CameraShake : public engine::Component {
public:
    // Starts (or restarts, if stronger) a shake of the main camera's CameraShake.
    static void Shake(float strength, float seconds);

    float Strength() const { return _strength; }

protected:
    void onLateUpdate() override;

private:
    float _strength = 0.0f;  // world units at the start
    float _seconds = 0.0f;
    float _age = 0.0f;
};
