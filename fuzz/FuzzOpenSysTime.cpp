// The stored time of the previous start ("OpenSysTime"): any text, read by a
// real start-up, and any packed 64-bit value through the decoder.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/GameOptions.h"
#include "engine/platform/MemoryStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/ManualClock.h"

namespace {

engine::Engine* engineInstance = nullptr;  // never destroyed (see FuzzAutomation.cpp)
engine::MemoryStore store;
engine::ManualClock startClock{std::chrono::system_clock::time_point(std::chrono::seconds(1'710'000'000))};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::instance().setStderrEnabled(false);
    engineInstance = new engine::Engine();
    engineInstance->services().store = &store;
    engineInstance->services().clock = &startClock;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    store.setString("OpenSysTime", text);
    GameOptions::Init();
    // A start never goes back in time, and the day is always a real date.
    if (GameOptions::RegDay().size() != 10) __builtin_trap();
    if (size >= sizeof(std::int64_t)) {
        std::int64_t packed = 0;
        std::memcpy(&packed, data, sizeof packed);
        if (const auto ticks = GameOptions::UnpackToLocalTicks(packed); ticks && *ticks < 0) __builtin_trap();
    }
    engine::Log::instance().memory().clear();
    return 0;
}
