/*
 * Searches depth first for placements and bomb drops that meet the day's goals when every coming
 * pair is known. solve() runs one Search, which tries the current pair's placements in order of
 * promise, then bomb drops, and recurses until a line wins or nothing is left. Positions exhausted
 * without a win are kept under a packed key, so another route to the same position stops there.
 * The rules come from PlacementSearch's static functions.
 */
#include "frontends/DrawOracle.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

using State = PlacementSearch::State;
using Move = PlacementSearch::Move;

// A position as the search meets it again: crops (colour and count), the
// goal progress that still matters, the bomb and how many pairs are dealt.
struct Key {
    std::uint64_t cells[3] = {0, 0, 0};  // 5 bits a field, 12 fields a word
    std::uint64_t rest = 0;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::uint64_t h = k.cells[0] * 0x9E3779B97F4A7C15ull;
        h ^= (k.cells[1] + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2));
        h ^= (k.cells[2] + 0x27D4EB2F165667C5ull + (h << 6) + (h >> 2));
        h ^= (k.rest + 0x85EBCA77C2B2AE63ull + (h << 6) + (h >> 2));
        return std::size_t(h);
    }
};

// Crops still missing, summed over the goals: with goalAll 20 and 15 popped, plus a colour goal of
// 6 with 4 popped, it is 5 + 2 = 7.
int Deficit(const State& s) {
    int deficit = std::max(0, s.goalAll - s.popCount);
    for (std::size_t i = 0; i < s.goalColor.size(); ++i) deficit += std::max(0, s.goalColor[i] - s.popColor[i]);
    return deficit;
}

Key KeyOf(const State& s, std::size_t index) {
    Key k;
    for (std::size_t i = 0; i < s.color.size() && i < 36; ++i) {
        const int colour = s.color[i];
        // Colour 1 with count 2 in cell 14 gives 1 + 3 + 1 = 5, stored in word 1 at bit 10. Counts
        // above 3 share the code of 3 because both pop in the next group. Free cells and cells
        // without a field can share 0, as no move turns one into the other.
        const std::uint64_t code = colour < 0 ? 0 : std::uint64_t(1 + colour * 3 + std::clamp(s.count[i], 1, 3) - 1);
        k.cells[i / 12] |= code << (5 * (i % 12));
    }
    // Progress beyond a goal changes nothing, so it is cut at the goal.
    auto capped = [](int value, int goal) { return std::uint64_t(goal > 0 ? std::min(value, goal) : 0) & 63u; };
    // Bits 0 to 5 hold the overall progress, 6 to 23 the three colours, 24 and 25 the bombs, and
    // the pair index starts at 26. The index belongs in the key because the same board with other
    // pairs to come may end differently.
    k.rest = capped(s.popCount, s.goalAll);
    for (std::size_t i = 0; i < s.goalColor.size(); ++i) k.rest |= capped(s.popColor[i], s.goalColor[i]) << (6 * (i + 1));
    k.rest |= std::uint64_t(std::clamp(s.bombs, 0, 3)) << 24;
    k.rest |= std::uint64_t(index) << 26;
    return k;
}

class Search {
public:
    Search(const std::vector<std::array<int, 2>>& pairs, long budget) : pairs_(pairs), budget_(budget) {}

    // True when a line from `s`, with pairs[index] in hand, wins.
    bool wins(const State& s, std::size_t index) {
        if (index >= pairs_.size()) {
            outlived_ = true;  // still playing when the known draws end
            return false;
        }
        // The node that goes over the budget is still counted, so nodes_ > budget_ stays true and
        // callers can tell giving up from a real loss.
        if (++nodes_ > budget_) return false;
        const Key key = KeyOf(s, index);
        if (dead_.count(key) != 0) return false;

        struct Child {
            State state;
            Move move;
            int deficit;
            int room;
        };
        std::vector<Child> children;
        const auto [a, b] = pairs_[index];
        for (int r = 0; r < s.size; ++r) {
            for (int c = 0; c < s.size; ++c) {
                if (!s.free(r, c)) continue;
                for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{0, -1}, std::pair{-1, 0}}) {
                    if (!s.free(r + dr, c + dc)) continue;
                    // A pair of one colour lies the same both ways round.
                    if (a == b && (dr < 0 || dc < 0)) continue;
                    const Move m{false, r, c, r + dr, c + dc, 0.0};
                    // place() changes the state it is given, so each move works on its own copy.
                    State next = s;
                    PlacementSearch::place(next, m, a, b);
                    if (PlacementSearch::goalsReached(next)) {
                        line_.push_back(m);
                        return true;
                    }
                    // Without a move left this branch is lost, so it costs no node.
                    if (!PlacementSearch::hasMove(next)) continue;
                    const int deficit = Deficit(next), room = PlacementSearch::freePairs(next);
                    children.push_back({std::move(next), m, deficit, room});
                }
            }
        }
        // Fewest missing crops first, then most room: deficit 2 with room 5 goes before deficit 3
        // with room 20. Ties keep board order, so the search repeats exactly.
        std::stable_sort(children.begin(), children.end(), [](const Child& x, const Child& y) {
            return x.deficit != y.deficit ? x.deficit < y.deficit : x.room > y.room;
        });
        for (const Child& child : children) {
            line_.push_back(child.move);
            if (wins(child.state, index + 1)) return true;
            line_.pop_back();
            // Leave before the insert into dead_ below: a position cut short by the budget has not
            // been proved lost.
            if (nodes_ > budget_) return false;
        }
        // The bomb, dropped on any free field whose block holds a crop, with the same pair still in hand.
        if (s.bombs > 0) {
            for (int r = 0; r < s.size; ++r) {
                for (int c = 0; c < s.size; ++c) {
                    if (!s.free(r, c)) continue;
                    bool any = false;
                    for (int dr = -1; dr <= 1; ++dr) {
                        // at() answers a negative value outside the board, so a drop at the edge
                        // needs no bounds check.
                        for (int dc = -1; dc <= 1; ++dc) any = any || s.at(r + dr, c + dc) >= 0;
                    }
                    if (!any) continue;
                    State next = s;
                    PlacementSearch::blast(next, r, c);
                    line_.push_back({true, r, c, r, c, 0.0});
                    // The index stays the same because a drop uses no pair; the recursion still
                    // ends, as each blast takes one bomb.
                    if (wins(next, index)) return true;
                    line_.pop_back();
                    if (nodes_ > budget_) return false;
                }
            }
        }
        dead_.insert(key);
        return false;
    }

    // The moves from the start to the current position. A failed branch pops its move again, while
    // a win returns at once and leaves the whole line in place.
    std::vector<Move> line_;
    long nodes_ = 0;
    bool outlived_ = false;

private:
    const std::vector<std::array<int, 2>>& pairs_;
    long budget_;
    std::unordered_set<Key, KeyHash> dead_;
};

}  // namespace

DrawOracle::Result DrawOracle::solve(const PlacementSearch::State& start,
                                     const std::vector<std::array<int, 2>>& pairs) const {
    Search search(pairs, budget_);
    Result result;
    // A start without any move skips the search and comes out as Lost with 0 nodes.
    const bool won = PlacementSearch::hasMove(start) && search.wins(start, 0);
    result.nodes = search.nodes_;
    if (won) {
        result.verdict = Verdict::Won;
        result.line = std::move(search.line_);
    } else {
        // Lost needs a complete search: one line that outlived the pairs is enough for Unknown,
        // even if all the others ran out of room.
        result.verdict = search.nodes_ > budget_ || search.outlived_ ? Verdict::Unknown : Verdict::Lost;
    }
    return result;
}

const char* DrawOracle::Name(Verdict verdict) {
    switch (verdict) {
        case Verdict::Won: return "won";
        case Verdict::Lost: return "lost";
        default: return "unknown";
    }
}
