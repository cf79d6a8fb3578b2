#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The strong autoplayer's brain: a model of the garden's rules (placement,
// groups of three, growth and pops, bomb blasts, goals, the move check) and a
// search over the current pair's placements with a lookahead over the
// previewed next pair and the bomb. It works on plain values taken from the
// automation snapshot and draws no random numbers, so a seeded game plays the
// same way every run.
class PlacementSearch {
public:
    static constexpr int kFree = -1;     // a field without a crop
    static constexpr int kNoField = -2;  // a cell of the grid without a field

    struct State {
        int size = 0;
        std::vector<int> color;  // per cell, row-major: colour index, kFree or kNoField
        std::vector<int> count;  // growth count of the crop there
        int bombs = 0;
        int colors = 2;  // colours the hand deals from
        bool endless = false;
        int popCount = 0;
        std::array<int, 6> popColor{};
        int score = 0;
        // Goals: all colours together, then blue, yellow, red (0: none).
        int goalAll = 0;
        std::array<int, 3> goalColor{};

        int at(int r, int c) const {
            return r < 0 || c < 0 || r >= size || c >= size ? kNoField : color[std::size_t(r * size + c)];
        }
        bool free(int r, int c) const { return at(r, c) == kFree; }
    };

    struct Move {
        bool bomb = false;
        int r1 = 0, c1 = 0;  // the left crop's field, or the bomb's
        int r2 = 0, c2 = 0;  // the right crop's field
        double value = 0.0;
    };

    // Every placement of the pair (a left, b right) and, where it may pay,
    // every bomb drop, best first. `canBomb`: the bomb may be used now.
    std::vector<Move> rank(const State& state, std::array<int, 2> pair, std::array<int, 2> next, bool canBomb) const;

    // The rules, as the board applies them.
    static void place(State& state, const Move& move, int a, int b);
    static void blast(State& state, int row, int column);
    static bool goalsReached(const State& state);
    static bool hasMove(const State& state);
    static int freePairs(const State& state);

private:
    static constexpr double kWin = 1e6;
    // What one crop still missing from the goals costs.
    static constexpr double kDeficit = 10.0;
    // The bomb kept in hand is worth a drop on a crowded board: eight crops
    // counted toward the goals. Valued lower, it was spent early on a few
    // crops and missing later, when a full board needed it to go on.
    static constexpr double kBombKept = 8 * kDeficit;
    // Endless play keeps the old worth (see heuristic).
    static constexpr double kBombKeptEndless = 15.0;
    // The first moves searched one pair deeper, over every colour the hand may deal.
    static constexpr std::size_t kRefined = 6;
    // Boards judged per refined search at most: a nearly full board (few
    // placements left, where foresight matters most) is searched deeper.
    static constexpr double kBudget = 4e5;
    static void resolveGroup(State& state, int row, int column);
    static std::vector<Move> placements(const State& state);
    // The best of `pairs` placed in turn from `state`, then the mean over the
    // colours of `unknown` more pairs; the board judged at the end.
    double best(const State& state, const std::vector<std::array<int, 2>>& pairs, std::size_t index, int ply,
                int unknown) const;
    double afterPair(const State& state, const Move& move, std::array<int, 2> pair,
                     const std::vector<std::array<int, 2>>& pairs, std::size_t index, int ply, int unknown) const;
    double heuristic(const State& state) const;
};
