#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontends/Automation.h"
#include "frontends/PlacementSearch.h"

// The autoplayer of tests, soak runs and balance reports. It reads the
// automation snapshot and plays through the real finger path.
// - Strong (the default): searches every placement of the pair with a
//   lookahead over the previewed next pair and the bomb (PlacementSearch).
// - Simple: picks the placement that matches the most crops, else the one
//   that keeps the most room, and drops the bomb where it clears the most
//   when the board is tight.
class AutoPlayer {
public:
    enum class Player { Strong, Simple };
    static const char* Name(Player player) { return player == Player::Strong ? "strong" : "simple"; }

    struct LevelResult {
        int level = 0;
        bool endless = false;
        bool success = false;
        bool finished = false;  // false: gave up (stuck or out of time)
        int score = 0;
        int placements = 0;
        int bombs = 0;
        double seconds = 0.0;   // game time from the first touch to the end
        // The strong player's game as the search saw it, for the draw oracle:
        // the board before the first placement and every pair dealt, in order
        // (the placed ones, then the preview shown last).
        PlacementSearch::State start;
        std::vector<std::array<int, 2>> dealt;
        std::string line() const;
    };

    explicit AutoPlayer(Automation& automation, Player player = Player::Strong)
        : automation_(automation), player_(player) {}

    // Plays the level on screen until it ends (or `maxSeconds` of game time pass).
    LevelResult playLevel(double maxSeconds = 1200.0);
    // After an ended level: "Next" after a win, "Retry" after a loss or an endless run.
    bool advance(const LevelResult& result);

private:
    nlohmann::json state();
    void run(const std::string& command);
    void stepUntilReady(double maxSeconds);
    bool placePair(const nlohmann::json& s);
    // The left crop into (r1, c1), the right one into (r2, c2), a neighbour of it.
    bool placeAt(const nlohmann::json& s, int r1, int c1, int r2, int c2);
    bool dropBomb(const nlohmann::json& s);
    // One move of the strong player: a placement or a bomb drop.
    bool playSearched(LevelResult& result);
    void waitForPops();
    bool dragTo(const nlohmann::json& from, const nlohmann::json& target, bool bomb);

    Automation& automation_;
    Player player_;
    double elapsed_ = 0.0;
    std::set<std::array<int, 4>> failed_;  // drops that did not take on the current board
};
