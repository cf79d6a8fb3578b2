// Progress files as a player may hand them to the game: any bytes at all.
// A file that is accepted must come out of the writer and back in unchanged.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/ProgressFile.h"
#include "engine/scene/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::instance().setStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::ProgressFile::Contents contents = engine::ProgressFile::parse(text);
    if (!contents.ok()) {
        if (!contents.entries.empty()) std::abort();  // nothing of a refused file is handed on
        return 0;
    }
    const std::string again =
        engine::ProgressFile::write(contents.entries, contents.game, std::chrono::system_clock::time_point{});
    const engine::ProgressFile::Contents back = engine::ProgressFile::parse(again);
    if (!back.ok() || back.entries != contents.entries) std::abort();
    engine::Log::instance().memory().clear();
    return 0;
}
