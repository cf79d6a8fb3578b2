#pragma once

#include <vector>

#include "engine/platform/Services.h"

namespace engine {

// Records every haptic effect played (tests; the desktop backend logs too).
class RecordingHaptics final : public Haptics {
public:
    void play(HapticEffect effect) override { played.push_back(effect); }
    std::vector<HapticEffect> played;
};

}  // namespace engine
