#pragma once

#include <array>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "frontends/Automation.h"

// A simple player for tests, soak runs and balance reports. It reads the
// automation snapshot and plays through the real finger path: it picks the
// placement that matches the most crops, else the one that keeps the most
// room, and drops the bomb where it clears the most when the board is tight.
class AutoPlayer {
public:
    struct LevelResult {
        int level = 0;
        bool endless = false;
        bool success = false;
        bool finished = false;  // false: gave up (stuck or out of time)
        int score = 0;
        int placements = 0;
        int bombs = 0;
        double seconds = 0.0;   // game time from the first touch to the end
        std::string line() const;
    };

    explicit AutoPlayer(Automation& automation) : automation_(automation) {}

    // Plays the level on screen until it ends (or `maxSeconds` of game time pass).
    LevelResult playLevel(double maxSeconds = 1200.0);
    // After an ended level: "Next" after a win, "Retry" after a loss or an endless run.
    bool advance(const LevelResult& result);

private:
    nlohmann::json state();
    void run(const std::string& command);
    void stepUntilReady(double maxSeconds);
    bool placePair(const nlohmann::json& s);
    bool dropBomb(const nlohmann::json& s);
    bool dragTo(const nlohmann::json& from, const nlohmann::json& target, bool bomb);

    Automation& automation_;
    double elapsed_ = 0.0;
    std::set<std::array<int, 4>> failed_;  // drops that did not take on the current board
};
