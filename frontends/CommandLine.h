#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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
    bool endless = false;      // start in the endless garden instead of the day's level
    bool dev = false;          // developer tools: the log button on the menu (the console is on F1 anyway)
    bool automation = false;   // scripted play: commands on standard input (fixed 1/60 s frames in the window)
    std::optional<int> autoplay;  // let the autoplayer play this many levels
    std::optional<std::pair<int, int>> balance;  // autoplayer balance report over these levels (counted from 0)
    int seeds = 10;            // seeds per level for the balance report
    bool oracle = false;       // balance: replay each day the strong player lost with the draw oracle
    std::string player = "strong";  // the autoplayer of --autoplay: "strong" (search) or "simple" (greedy)
    // Window mode.
    bool fullscreen = false;
    bool alwaysDraw = false;   // draw every frame even when nothing changed (the old path, to compare against)
    bool firstFrame = false;   // print the seconds from process start to the first frame on screen
    std::optional<std::pair<int, int>> windowSize;  // --window WxH: the window's size in pixels
    std::optional<std::string> screenshot;  // PNG of the last frame
    std::optional<int> frames;              // frames to render before exiting
    // Progress files: write the store into one, or replace the store from one, then exit.
    std::optional<std::string> exportProgress;
    std::optional<std::string> importProgress;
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

    // A day of game time is far more than any run needs and keeps frame counts small.
    static constexpr double kMaxSeconds = 86400.0;
    // The highest level the store keeps (higher stored levels read as this one).
    static constexpr int kMaxLevel = 10000000;

    static Result parse(const std::vector<std::string>& args);
    static Result parse(int argc, char** argv);
    static std::string usage();
};
