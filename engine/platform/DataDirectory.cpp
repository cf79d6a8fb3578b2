#include "engine/platform/DataDirectory.h"

#include <cstdlib>
#include <system_error>

#include "engine/scene/Log.h"

namespace engine {

namespace {

// An unset variable and an empty one mean the same.
std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::filesystem::path DataDirectory::resolve(std::string_view commandLineValue) {
    if (!commandLineValue.empty()) return std::filesystem::path(commandLineValue);
    if (auto own = environment("HARVESTDAY_DATA_DIR"); !own.empty()) return std::filesystem::path(own);
    if (auto xdg = environment("XDG_DATA_HOME"); !xdg.empty() && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "harvestday";
    if (auto home = environment("HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "share" / "harvestday";
    return {};
}

DataDirectory DataDirectory::open(std::string_view commandLineValue) {
    DataDirectory dir;
    dir.path_ = resolve(commandLineValue);
    if (dir.path_.empty()) {
        dir.error_ = "no data directory: pass one on the command line or set HARVESTDAY_DATA_DIR or HOME";
    } else {
        std::error_code ec;
        std::filesystem::create_directories(dir.path_, ec);
        if (!ec && !std::filesystem::is_directory(dir.path_, ec))
            ec = std::make_error_code(std::errc::not_a_directory);
        if (ec) dir.error_ = "cannot create the data directory " + dir.path_.string() + ": " + ec.message();
    }
    dir.ok_ = dir.error_.empty();
    if (!dir.ok_) logError("[platform] " + dir.error_);
    return dir;
}

}  // namespace engine
