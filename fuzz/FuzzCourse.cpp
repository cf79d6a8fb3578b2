// Course files, any bytes, read as every kind of course: Parse must report faults, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/Log.h"
#include "physics/Course.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::instance().setStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* kind : {"ball", "jumper", "boats", "pendulum", "paint"}) (void)Course::Parse(text, "fuzz.json", kind);
    engine::Log::instance().memory().clear();
    return 0;
}
