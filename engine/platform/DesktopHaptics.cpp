#include "engine/platform/DesktopHaptics.h"

#include <string>

#include "engine/scene/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A phone's browser has a motor behind navigator.vibrate; others lack the call and stay still.
EM_JS(void, harvest_browser_vibrate, (int ms), { if (navigator.vibrate) navigator.vibrate(ms); });
#endif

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
#ifdef __EMSCRIPTEN__
    harvest_browser_vibrate(effect == HapticEffect::HeavyImpact ? 40 : effect == HapticEffect::SoftImpact ? 15 : 10);
#endif
}

}  // namespace engine
