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
    bool endless = false;      // start the puzzle in endless mode
    // Window mode.
    bool fullscreen = false;
    bool automation = false;   // fixed 1/60 s frames, no vertical sync: runs repeat exactly
    std::optional<std::string> screenshot;  // PNG of the last frame
    std::optional<int> frames;              // frames to render before exiting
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
