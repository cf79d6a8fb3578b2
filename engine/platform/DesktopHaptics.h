#pragma once

#include <vector>

#include "engine/platform/Services.h"

namespace engine {

const char* toString(HapticEffect effect);

// The desktop has no vibration motor: each effect is logged ("[haptics] light
// impact") and recorded so that tests can read what was played.
class DesktopHaptics final : public Haptics {
public:
    void play(HapticEffect effect) override;
    const std::vector<HapticEffect>& played() const { return played_; }
    void clear() { played_.clear(); }

private:
    std::vector<HapticEffect> played_;
};

}  // namespace engine
