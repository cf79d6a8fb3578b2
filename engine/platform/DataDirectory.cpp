/*
 * Chooses and creates the folder for the game's files, and checks what a path names before it is
 * opened. open() takes the path from resolve(), creates the folder and records a failure as text
 * in error_. refusalOf() works independently of that on any path, and its empty string means there
 * is no objection.
 */
#include "engine/platform/DataDirectory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/scene/Log.h"

namespace engine {

namespace {

// An unset variable and an empty one mean the same.
std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

const char* kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::string DataDirectory::refusalOf(const std::filesystem::path& target) {
    struct stat info {};
    // lstat examines the link itself; stat would follow it, and a symbolic link would never be
    // noticed.
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return {};
        return "cannot look at " + target.string() + ": " + std::strerror(errno);
    }
    // A folder leads nowhere and blocks nothing: its opener says what is wrong.
    if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) return {};
    return target.string() + " is " + kindOf(info.st_mode) + ", not a regular file";
}

std::filesystem::path DataDirectory::resolve(std::string_view commandLineValue) {
    if (!commandLineValue.empty()) return std::filesystem::path(commandLineValue);
    if (auto own = environment("HARVESTDAY_DATA_DIR"); !own.empty()) return std::filesystem::path(own);
    // A relative XDG_DATA_HOME such as "data" counts as unset, and HOME is tried next.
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
        // An existing path that is not a folder must fail here even if create_directories reported
        // no error.
        if (!ec && !std::filesystem::is_directory(dir.path_, ec))
            ec = std::make_error_code(std::errc::not_a_directory);
        if (ec) dir.error_ = "cannot create the data directory " + dir.path_.string() + ": " + ec.message();
    }
    // Success is derived from the empty message, so each failure above has to set one.
    dir.ok_ = dir.error_.empty();
    if (!dir.ok_) logError("[platform] " + dir.error_);
    return dir;
}

}  // namespace engine
