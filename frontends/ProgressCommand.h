#pragma once

#include <string>

// The runs of --export-progress FILE and --import-progress FILE: each works on
// the data directory's store without starting the game (no session counted,
// no analytics), and answers with its exit status and one line to print.
class ProgressCommand {
public:
    struct Outcome {
        int exitCode = 0;
        std::string line;
    };

    // `dataDir` as --data-dir gives it (empty: the environment decides).
    static Outcome exportTo(const std::string& dataDir, const std::string& file);
    static Outcome importFrom(const std::string& dataDir, const std::string& file);
};
