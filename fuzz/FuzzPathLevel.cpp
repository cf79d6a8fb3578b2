// Path-puzzle level files, any bytes: Parse must report faults, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/Log.h"
#include "pathpuzzle/PathLevel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::instance().setStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)PathLevel::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    engine::Log::instance().memory().clear();
    return 0;
}
