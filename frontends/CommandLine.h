#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the harvestday binary was asked to do.
struct RunOptions {
    bool headless = false;
    bool help = false;
    std::string scene = "start";
    double seconds = 5.0;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<int> level;  // stored before the game starts
};

// Parses the flags; an unknown flag, a missing or malformed value is an error
// (the runner exits with status 2).
class CommandLine {
public:
    struct Result {
        RunOptions options;
        std::string error;  // empty when the flags were fine
        bool ok() const { return error.empty(); }
    };

    static Result parse(const std::vector<std::string>& args);
    static Result parse(int argc, char** argv);
    static std::string usage();
};
