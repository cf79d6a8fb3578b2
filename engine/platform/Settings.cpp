/*
 * Builds the game's settings by laying up to two JSON files over the built-in defaults.
 * Settings::load runs apply for each file, apply fetches the bytes through readFile, and applyText
 * parses them and copies the named fields into the object. Fields are overwritten one at a time,
 * so whatever a later file leaves out or gets wrong keeps its earlier value. Problems are logged
 * and returned as false, but load ignores that result and still hands back usable settings.
 */
#include "engine/platform/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/scene/Log.h"

#ifndef HARVEST_CONFIG_DIR
// A relative fallback, resolved against the working directory, for builds that do not define the
// macro.
#define HARVEST_CONFIG_DIR "config"
#endif

namespace engine {

namespace {

constexpr const char* kFileName = "settings.json";

// Copies a string field when present; a wrong type is an error, the old value stays.
bool readString(const nlohmann::json& object, const char* name, std::string& out, const std::filesystem::path& file,
                const std::string& where) {
    // An absent field leaves `out` untouched, which lets the second file override only what it
    // names. A JSON null counts as a wrong type, while "" is a string and does replace the old
    // value.
    auto it = object.find(name);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        logError("[config] " + file.string() + ": " + where + name + " must be a string, not " + it->type_name() +
                 "; the field is ignored");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::filesystem::path Settings::defaultConfigDirectory() { return HARVEST_CONFIG_DIR; }

Settings Settings::load(const std::filesystem::path& configDirectory, const std::filesystem::path& dataDirectory) {
    Settings settings;
    // Order decides precedence: the later file wins. An empty directory must be skipped, as
    // joining it would give plain "settings.json" in the working directory.
    if (!configDirectory.empty()) settings.apply(configDirectory / kFileName);
    if (!dataDirectory.empty()) settings.apply(dataDirectory / kFileName, Links::Refuse);
    return settings;
}

std::optional<std::string> Settings::readFile(const std::filesystem::path& file, Links links) {
    // No blocking open: a FIFO would hang the start until someone writes to it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                            (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        if (errno == ENOENT) return std::string();
        if (errno == ELOOP && links == Links::Refuse) {
            logError("[config] " + file.string() + " is a symbolic link, not a regular file; using the defaults");
            return std::nullopt;
        }
        logError("[config] cannot read " + file.string() + ": " + std::strerror(errno) + "; using the defaults");
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct stat info {};
    // Checks the open descriptor rather than the path, so the file examined is the one read even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        logError("[config] " + file.string() + " is not a regular file; using the defaults");
    } else if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) {
        logError("[config] " + file.string() + " holds " + std::to_string(info.st_size) + " bytes, more than the " +
                 std::to_string(kMaxFileBytes) + " a settings file may; using the defaults");
    } else {
        // Read at most one byte past the cap: the file may grow while we read.
        std::string bytes;
        char chunk[16384];
        ssize_t n = 0;
        // Size is tested before each read, so at 1048576 bytes one more read tells end of file
        // from growth; the buffer can reach 1048576 + 16384 = 1064960 bytes.
        while (bytes.size() <= kMaxFileBytes && (n = ::read(fd, chunk, sizeof chunk)) != 0) {
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
        if (n < 0) logError("[config] cannot read " + file.string() + ": " + std::strerror(errno) + "; using the defaults");
        else if (bytes.size() > kMaxFileBytes) logError("[config] " + file.string() + " grew past " +
                                                        std::to_string(kMaxFileBytes) + " bytes; using the defaults");
        else text = std::move(bytes);
    }
    ::close(fd);
    return text;
}

bool Settings::apply(const std::filesystem::path& file, Links links) {
    const std::optional<std::string> text = readFile(file, links);
    if (!text) return false;
    // Empty text can mean a missing file, which is fine, or an existing empty one, which goes on
    // to fail as invalid JSON.
    if (text->empty() && !std::filesystem::exists(file)) return true;
    return applyText(*text, file);
}

bool Settings::applyText(const std::string& text, const std::filesystem::path& file) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        // parse_error for bad syntax, out_of_range for a number no double holds (1e999).
        logError("[config] " + file.string() + " is not valid JSON (" + e.what() + "); using the defaults");
        return false;
    }
    if (!root.is_object()) {
        logError("[config] " + file.string() + " must hold a JSON object, not " + root.type_name() +
                 "; using the defaults");
        return false;
    }

    bool ok = true;
    if (auto it = root.find("analytics"); it != root.end()) {
        if (it->is_object()) {
            // `&=` does not short-circuit: with gameKey 5 and a valid secretKey, the second is
            // still applied though the result is false.
            ok &= readString(*it, "gameKey", analytics.gameKey, file, "analytics.");
            ok &= readString(*it, "secretKey", analytics.secretKey, file, "analytics.");
        } else {
            logError("[config] " + file.string() + ": analytics must be an object, not " + it->type_name());
            ok = false;
        }
    }
    ok &= readString(root, "adNetwork", adNetwork, file, "");
    logInfo("[config] read " + file.string());
    return ok;
}

}  // namespace engine
