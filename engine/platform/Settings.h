#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// How the analytics service is reached. The keys are secrets: never log them.
struct AnalyticsSettings {
    std::string gameKey;
    std::string secretKey;
};

// Game settings from JSON ("settings.json"):
//   {"analytics": {"gameKey": "...", "secretKey": "..."}, "adNetwork": "none"}
// The shipped file comes first; a settings.json in the data directory overrides
// the fields it names. A file that does not parse, or a field of the wrong
// type, is logged as an error (file and parser message) and ignored. Only a
// regular file of at most kMaxFileBytes is read: a FIFO, a device or a huge
// file is refused with a log line.
struct Settings {
    AnalyticsSettings analytics;
    // The game shows no ads yet, so ad events name no vendor.
    std::string adNetwork = "none";

    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    // The folder of the shipped config files, fixed at build time.
    static std::filesystem::path defaultConfigDirectory();

    // `configDirectory/settings.json`, then `dataDirectory/settings.json`
    // (either directory may be empty: skipped). Missing files are fine.
    static Settings load(const std::filesystem::path& configDirectory, const std::filesystem::path& dataDirectory);

    enum class Links { Follow, Refuse };
    // Applies the fields present in one file; false when the file exists but is broken.
    // The data directory's file is read with Links::Refuse: nothing in it leads out of it.
    bool apply(const std::filesystem::path& file, Links links = Links::Follow);
    // The same for text already read; `file` names it in log lines.
    bool applyText(const std::string& text, const std::filesystem::path& file);

    // The bytes of a settings file: empty for a missing file, nothing (and a
    // log line) for one that may not or cannot be read.
    static std::optional<std::string> readFile(const std::filesystem::path& file, Links links = Links::Follow);
};

}  // namespace engine
