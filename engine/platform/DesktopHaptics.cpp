#include "engine/platform/DesktopHaptics.h"

#include <string>

#include "engine/scene/Log.h"

namespace engine {

const char* toString(HapticEffect effect) {
    switch (effect) {
        case HapticEffect::LightImpact: return "light impact";
        case HapticEffect::HeavyImpact: return "heavy impact";
        case HapticEffect::SoftImpact: return "soft impact";
    }
    return "?";
}

void DesktopHaptics::play(HapticEffect effect) {
    played_.push_back(effect);
    logInfo(std::string("[haptics] ") + toString(effect));
}

}  // namespace engine
