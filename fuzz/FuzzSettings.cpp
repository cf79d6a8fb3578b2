// Settings files as a player's disk may hold them: any bytes at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Settings.h"
#include "engine/scene/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::instance().setStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Settings settings;
    settings.applyText(std::string(reinterpret_cast<const char*>(data), size), "settings.json");
    // Whatever was read must be safe to log and send.
    (void)engine::logQuote(settings.adNetwork);
    engine::Log::instance().memory().clear();
    return 0;
}
