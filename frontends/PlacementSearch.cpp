#include "frontends/PlacementSearch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Where the right crop lies from the left one, for the four turns of the pair.
constexpr std::array<std::pair<int, int>, 4> kRightOffsets{{{1, 0}, {0, -1}, {-1, 0}, {0, 1}}};

bool Live(const PlacementSearch::State& s, int r, int c) { return s.at(r, c) >= 0; }

}  // namespace

std::vector<PlacementSearch::Move> PlacementSearch::placements(const State& s) {
    std::vector<Move> out;
    for (int r = 0; r < s.size; ++r) {
        for (int c = 0; c < s.size; ++c) {
            if (!s.free(r, c)) continue;
            for (auto [dr, dc] : kRightOffsets) {
                if (s.free(r + dr, c + dc)) out.push_back({false, r, c, r + dr, c + dc, 0.0});
            }
        }
    }
    return out;
}

void PlacementSearch::resolveGroup(State& s, int row, int column) {
    if (!Live(s, row, column)) return;
    const int colour = s.at(row, column);
    std::vector<int> group{row * s.size + column};
    std::vector<char> seen(s.color.size(), 0);
    seen[std::size_t(group[0])] = 1;
    for (std::size_t i = 0; i < group.size(); ++i) {
        const int r = group[i] / s.size, c = group[i] % s.size;
        for (auto [dr, dc] : kRightOffsets) {
            const int nr = r + dr, nc = c + dc;
            if (s.at(nr, nc) != colour || seen[std::size_t(nr * s.size + nc)]) continue;
            seen[std::size_t(nr * s.size + nc)] = 1;
            group.push_back(nr * s.size + nc);
        }
    }
    if (group.size() < 3) return;
    for (int cell : group) {
        int& count = s.count[std::size_t(cell)];
        if (count >= 3) {
            // Popped: free again once its animation ends (the player waits for that).
            s.color[std::size_t(cell)] = kFree;
            count = 0;
        } else {
            count = std::min(count + 1, 6);
            s.score += count;
        }
    }
    s.popCount += int(group.size());
    if (colour < int(s.popColor.size())) s.popColor[std::size_t(colour)] += int(group.size());
}

void PlacementSearch::place(State& s, const Move& m, int a, int b) {
    const std::size_t left = std::size_t(m.r1 * s.size + m.c1), right = std::size_t(m.r2 * s.size + m.c2);
    s.color[left] = a;
    s.count[left] = 1;
    s.color[right] = b;
    s.count[right] = 1;
    resolveGroup(s, m.r1, m.c1);
    // Two crops of one colour are neighbours: the first group already held both.
    if (a != b) resolveGroup(s, m.r2, m.c2);
}

void PlacementSearch::blast(State& s, int row, int column) {
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = column - 1; c <= column + 1; ++c) {
            if (!Live(s, r, c)) continue;
            const std::size_t cell = std::size_t(r * s.size + c);
            s.popCount += 1;
            if (s.color[cell] < int(s.popColor.size())) s.popColor[std::size_t(s.color[cell])] += 1;
            s.color[cell] = kFree;
            s.count[cell] = 0;
        }
    }
    s.bombs -= 1;
}

bool PlacementSearch::goalsReached(const State& s) {
    if (s.endless) return false;
    if (s.goalAll > 0 && s.popCount < s.goalAll) return false;
    for (std::size_t i = 0; i < s.goalColor.size(); ++i) {
        if (s.goalColor[i] > 0 && s.popColor[i] < s.goalColor[i]) return false;
    }
    return true;
}

int PlacementSearch::freePairs(const State& s) {
    int n = 0;
    for (int r = 0; r < s.size; ++r) {
        for (int c = 0; c < s.size; ++c) {
            if (s.free(r, c)) n += int(s.free(r + 1, c)) + int(s.free(r, c + 1));
        }
    }
    return n;
}

bool PlacementSearch::hasMove(const State& s) {
    if (s.bombs > 0) return std::find(s.color.begin(), s.color.end(), kFree) != s.color.end();
    return freePairs(s) > 0;
}

double PlacementSearch::heuristic(const State& s) const {
    int deficit = std::max(0, s.goalAll - s.popCount);
    for (std::size_t i = 0; i < s.goalColor.size(); ++i) deficit += std::max(0, s.goalColor[i] - s.popColor[i]);
    // A colour still matters while the all-colours goal or its own goal is open.
    const bool allOpen = s.goalAll > s.popCount;
    auto needed = [&](int colour) {
        return allOpen || (colour < int(s.goalColor.size()) &&
                           s.goalColor[std::size_t(colour)] > s.popColor[std::size_t(colour)]);
    };
    // Judged hundreds of thousands of times a move: no allocation here.
    constexpr std::size_t kCells = 256;
    std::array<char, kCells> seen{};
    std::array<int, kCells> group{};
    // Endless play is judged as before, without the groups: a stronger
    // endless player only plays longer runs, and the soaks would run longer.
    const bool groups = !s.endless && s.color.size() <= kCells;
    int free = 0, alike = 0, ripe = 0, open = 0;
    for (int r = 0; r < s.size; ++r) {
        for (int c = 0; c < s.size; ++c) {
            const int here = s.at(r, c);
            if (here == kFree) ++free;
            if (here < 0) continue;
            // Two touching crops of one colour wait for a third.
            alike += int(s.at(r + 1, c) == here) + int(s.at(r, c + 1) == here);
            ripe += std::min(s.count[std::size_t(r * s.size + c)], 3) - 1;  // grown crops are closer to their pop
            if (!groups || seen[std::size_t(r * s.size + c)]) continue;
            // The group here: every crop of it counts again when one more of
            // its colour lands beside it, so a group with a free neighbour is
            // goal progress in waiting.
            std::size_t members = 0;
            group[members++] = r * s.size + c;
            seen[std::size_t(r * s.size + c)] = 1;
            bool reachable = false;
            for (std::size_t k = 0; k < members; ++k) {
                const int gr = group[k] / s.size, gc = group[k] % s.size;
                for (auto [dr, dc] : kRightOffsets) {
                    const int nr = gr + dr, nc = gc + dc, there = s.at(nr, nc);
                    reachable = reachable || there == kFree;
                    if (there != here || seen[std::size_t(nr * s.size + nc)]) continue;
                    seen[std::size_t(nr * s.size + nc)] = 1;
                    group[members++] = nr * s.size + nc;
                }
            }
            if (reachable && needed(here)) open += std::min(int(members), 6);
        }
    }
    // Goals first; then room for the next pairs, crops waiting for a third of
    // their colour, crops close to popping, groups a needed crop can still
    // reach, and the bomb kept in hand.
    double value = -kDeficit * deficit + 4.0 * freePairs(s) + 2.0 * free + 3.0 * alike + 2.0 * ripe + 3.0 * open +
                   (s.endless ? kBombKeptEndless : kBombKept) * s.bombs;
    if (s.endless) value += s.score;
    return value;
}

double PlacementSearch::afterPair(const State& state, const Move& move, std::array<int, 2> pair,
                                  const std::vector<std::array<int, 2>>& pairs, std::size_t index, int ply,
                                  int unknown) const {
    State s = state;
    place(s, move, pair[0], pair[1]);
    // Sooner wins and later losses are better; the counts break ties.
    if (goalsReached(s)) return kWin - 1000.0 * ply;
    if (!hasMove(s)) return -kWin + 1000.0 * ply + s.popCount;
    return best(s, pairs, index, ply + 1, unknown);
}

double PlacementSearch::best(const State& s, const std::vector<std::array<int, 2>>& pairs, std::size_t index, int ply,
                             int unknown) const {
    if (index >= pairs.size() && unknown <= 0) return heuristic(s);
    const std::vector<Move> moves = placements(s);
    // Only the bomb is left to play: judge the board as it stands.
    if (moves.empty()) return heuristic(s);
    if (index < pairs.size()) {
        double value = -2 * kWin;
        for (const Move& m : moves) value = std::max(value, afterPair(s, m, pairs[index], pairs, index + 1, ply, unknown));
        return value;
    }
    // The pair after the preview: every colour combination is equally likely.
    const int colors = std::max(1, s.colors);
    double sum = 0.0;
    for (int a = 0; a < colors; ++a) {
        for (int b = 0; b < colors; ++b) {
            double value = -2 * kWin;
            for (const Move& m : moves) value = std::max(value, afterPair(s, m, {a, b}, pairs, index, ply, unknown - 1));
            sum += value;
        }
    }
    return sum / (colors * colors);
}

std::vector<PlacementSearch::Move> PlacementSearch::rank(const State& state, std::array<int, 2> pair,
                                                         std::array<int, 2> next, bool canBomb) const {
    const std::vector<std::array<int, 2>> nextOnly{next}, both{pair, next};
    std::vector<Move> moves = placements(state);
    for (Move& m : moves) m.value = afterPair(state, m, pair, nextOnly, 0, 1, 0);
    std::stable_sort(moves.begin(), moves.end(), [](const Move& x, const Move& y) { return x.value > y.value; });

    // The most promising placements searched deeper, over the pairs after the
    // preview, so that they compare with a bomb drop followed by the known pairs.
    const std::size_t refined = std::min(moves.size(), kRefined);
    const double n = double(std::max<std::size_t>(moves.size(), 1));
    const double dealt = double(std::max(1, state.colors * state.colors)) * n;
    int unknown = 0;
    while (unknown < 3 && double(refined) * n * std::pow(dealt, unknown + 1) < kBudget) ++unknown;
    if (unknown > 0) {
        for (std::size_t i = 0; i < refined; ++i) moves[i].value = afterPair(state, moves[i], pair, nextOnly, 0, 1, unknown);
    }
    std::vector<Move> drops;
    if (canBomb && state.bombs > 0) {
        for (int r = 0; r < state.size; ++r) {
            for (int c = 0; c < state.size; ++c) {
                if (!state.free(r, c)) continue;
                int cleared = 0;
                for (int dr = -1; dr <= 1; ++dr) {
                    for (int dc = -1; dc <= 1; ++dc) cleared += int(Live(state, r + dr, c + dc));
                }
                // A drop that clears little only spends the bomb.
                if (cleared < 3) continue;
                State s = state;
                blast(s, r, c);
                drops.push_back({true, r, c, r, c, best(s, both, 0, 1, std::max(unknown - 1, 0))});
            }
        }
    }
    moves.insert(moves.begin() + std::ptrdiff_t(refined), drops.begin(), drops.end());
    // Stable: equal values keep their order, so the choice repeats run to run.
    std::stable_sort(moves.begin(), moves.begin() + std::ptrdiff_t(refined + drops.size()),
                     [](const Move& x, const Move& y) { return x.value > y.value; });
    return moves;
}
