#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frontends/PlacementSearch.h"

// A player that sees every pair the hand will deal: a depth-first search over
// placements and bomb drops with the whole draw known. It answers whether a
// day could be won with the draws a game got, so a lost day can be blamed on
// the player (the oracle wins) or on the draws (the oracle cannot win either).
class DrawOracle {
public:
    enum class Verdict {
        Won,      // some line of play wins with these pairs
        Lost,     // every line of play runs out of room
        Unknown,  // the search budget ran out, or a line outlived the known pairs
    };
    struct Result {
        Verdict verdict = Verdict::Unknown;
        std::vector<PlacementSearch::Move> line;  // the winning moves, bomb drops included
        long nodes = 0;
    };

    explicit DrawOracle(long nodeBudget = 3'000'000) : budget_(nodeBudget) {}

    // `pairs` in the order the hand deals them (left, right).
    Result solve(const PlacementSearch::State& start, const std::vector<std::array<int, 2>>& pairs) const;

    static const char* Name(Verdict verdict);

private:
    long budget_;
};
