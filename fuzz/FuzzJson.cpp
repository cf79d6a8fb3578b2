// The JSON files the game reads whole (JsonSerialize) and the analytics outbox
// reader, over any bytes: nothing may throw out of them or crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/JsonSerialize.h"
#include "engine/platform/OutboxAnalytics.h"
#include "engine/scene/Log.h"

namespace {

struct Sample {
    int level = 0;
    std::string name;
    std::vector<float> weights;
};

// Shaped as the game's types read from files are: whole numbers through WholeNumber.
void from_json(const nlohmann::json& j, Sample& s) {
    s.level = JsonSerialize::WholeNumber<int>(j.at("level"));
    j.at("name").get_to(s.name);
    j.at("weights").get_to(s.weights);
}

std::filesystem::path scratch;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::instance().setStderrEnabled(false);
    // /dev/shm when there is one: a disk-backed temp folder makes each run a file system round trip.
    scratch = (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) / ("harvest-fuzz-json-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = scratch / "input.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    (void)JsonSerialize::Deserialize<Sample>(file.string());
    (void)JsonSerialize::Deserialize<nlohmann::json>(file.string());
    for (const nlohmann::json& event : engine::OutboxAnalytics::read(file)) {
        // What the reader hands on must dump again, as the uploader would.
        (void)event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    engine::Log::instance().memory().clear();
    return 0;
}
