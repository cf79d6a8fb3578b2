#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Where the game keeps its files (options, analytics outbox, log, settings).
class DataDirectory {
public:
    // The first of: `commandLineValue` when not empty, the environment variable
    // HARVESTDAY_DATA_DIR, $XDG_DATA_HOME/harvestday (XDG_DATA_HOME must be an
    // absolute path), $HOME/.local/share/harvestday. Empty when none applies.
    static std::filesystem::path resolve(std::string_view commandLineValue = {});

    // Resolves and creates the directory. On failure ok() is false, error()
    // says what went wrong, and the problem is logged as an error.
    static DataDirectory open(std::string_view commandLineValue = {});

    bool ok() const { return ok_; }
    const std::filesystem::path& path() const { return path_; }
    const std::string& error() const { return error_; }
    // A file inside the directory.
    std::filesystem::path file(std::string_view name) const { return path_ / name; }
    // Why the file `name` inside the directory must not be opened: a symbolic
    // link (the directory itself may be one, but nothing in it is followed out
    // of it), a FIFO (an open would hang), a device or a socket. Empty when it
    // is a regular file, a folder (which the opener refuses on its own) or
    // absent. The message names the file and what it is.
    std::string refusal(std::string_view name) const { return refusalOf(file(name)); }
    // The same for any path.
    static std::string refusalOf(const std::filesystem::path& target);

private:
    std::filesystem::path path_;
    std::string error_;
    bool ok_ = false;
};

}  // namespace engine
