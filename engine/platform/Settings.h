#pragma once

#include <filesystem>
#include <string>

namespace engine {

// How the analytics service is reached. The keys are secrets: never log them.
struct AnalyticsSettings {
    std::string gameKey;
    std::string secretKey;
};

// Game settings from JSON ("settings.json"):
//   {"analytics": {"gameKey": "...", "secretKey": "..."}, "adNetwork": "AdMob"}
// The shipped file comes first; a settings.json in the data directory overrides
// the fields it names. A file that does not parse, or a field of the wrong
// type, is logged as an error (file and parser message) and ignored.
struct Settings {
    AnalyticsSettings analytics;
    std::string adNetwork = "AdMob";

    // The folder of the shipped config files, fixed at build time.
    static std::filesystem::path defaultConfigDirectory();

    // `configDirectory/settings.json`, then `dataDirectory/settings.json`
    // (either directory may be empty: skipped). Missing files are fine.
    static Settings load(const std::filesystem::path& configDirectory, const std::filesystem::path& dataDirectory);

    // Applies the fields present in one file; false when the file exists but is broken.
    bool apply(const std::filesystem::path& file);
};

}  // namespace engine
