/*
 * Models a level as numbered blocks standing on numbered cells and measures how far a layout is
 * from solved. The constructor works out which spots each block's connectors touch on each cell,
 * so IsSolved only has to count connectors by spot. LeastSwaps searches breadth-first with
 * IsSolved as its test and turns to CycleBound when the level or the search grows too big. Cells
 * and blocks are both numbered in file order, so block i is designed for cell i, and the methods
 * rely on that.
 */
#include "pathpuzzle/PathLevelSolver.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

PathLevelSolver::PathLevelSolver(const PathLevel& level) {
    std::map<std::vector<std::tuple<int, int, int>>, int> kinds;
    for (const PathLevel::Block& b : level.Blocks) {
        _cells.push_back({b.Position.x, b.Position.z});
        std::vector<Conn> conns;
        std::vector<std::tuple<int, int, int>> signature;
        for (const PathLevel::Connector& c : b.Connectors) {
            conns.push_back({c.Position.x, c.Position.y, int(c.Color)});
            signature.emplace_back(int(std::nearbyint(c.Position.x * 100)), int(std::nearbyint(c.Position.y * 100)), int(c.Color));
        }
        // Sorting makes the order of connectors in the file irrelevant to the kind. The list in
        // `conns` stays unsorted.
        std::sort(signature.begin(), signature.end());
        // A new signature gets the next free number and a known one keeps its own, so blocks with
        // signatures A, B, A get kinds 0, 1, 0.
        _kind.push_back(kinds.emplace(signature, int(kinds.size())).first->second);
        _blocks.push_back(std::move(conns));
    }
    std::unordered_map<int, int> dense;
    _keys.assign(_cells.size(), std::vector<std::vector<int>>(_blocks.size()));
    for (std::size_t cell = 0; cell < _cells.size(); ++cell) {
        for (std::size_t b = 0; b < _blocks.size(); ++b) {
            for (const Conn& c : _blocks[b]) {
                const int key = Key(_cells[cell].x + c.x, _cells[cell].z + c.z);
                // Keys are renumbered from 0 in order of first use, so IsSolved can count in a
                // flat array. Entry i here belongs to connector i of _blocks[b]; IsSolved pairs
                // the two by index, so both must keep the same order.
                _keys[cell][b].push_back(dense.emplace(key, int(dense.size())).first->second);
            }
        }
    }
    _keyCount = dense.size();
}

int PathLevelSolver::Key(float x, float z) {
    const float scaled = z * 100.0f;
    return int(std::nearbyint(scaled)) + int(std::nearbyint(x));
}

PathLevelSolver::Layout PathLevelSolver::Designed() const {
    Layout layout(_cells.size());
    for (std::size_t i = 0; i < layout.size(); ++i) layout[i] = int(i);
    return layout;
}

int PathLevelSolver::CellAt(float x, float z) const {
    int best = -1;
    // The distance is the x and z offsets added together and must stay below 0.25: offsets of 0.1
    // and 0.1 match, 0.2 and 0.1 do not. On a tie the earlier cell wins.
    float bestDistance = 0.25f;
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        const float d = std::fabs(_cells[i].x - x) + std::fabs(_cells[i].z - z);
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// `open` counts the spots holding exactly one connector. The first arrival opens a spot, a second
// of the same colour closes it, and another colour or a third connector fails at once. Entries are
// used as indices, so each must be a block number and not -1.
bool PathLevelSolver::IsSolved(const Layout& layout) const {
    // Every spot a connector reaches must end with two of one colour.
    thread_local std::vector<std::pair<int, int>> at;  // (count, colour) by dense key
    // The buffer is kept between calls to spare the search an allocation for each layout, so it
    // has to be reset here.
    at.assign(_keyCount, {0, 0});
    int open = 0;
    for (std::size_t cell = 0; cell < layout.size(); ++cell) {
        const std::size_t block = std::size_t(layout[cell]);
        const std::vector<int>& keys = _keys[cell][block];
        for (std::size_t i = 0; i < keys.size(); ++i) {
            auto& [count, color] = at[std::size_t(keys[i])];
            const int c = _blocks[block][i].color;
            if (count == 0) {
                color = c;
                ++open;
            } else if (color != c || count == 2) {
                return false;
            } else {
                --open;
            }
            ++count;
        }
    }
    return open == 0;
}

// Each swap settles at least cell i, and cells before i are already settled, so looking ahead is
// enough. `from` must hold each block once, or the wanted kind may not be found. With three
// distinct kinds standing as 1, 2, 0, swapping cells 0 and 2 gives 0, 2, 1, and one more swap
// finishes: 2 swaps.
int PathLevelSolver::CycleBound(const Layout& from) const {
    // Work on kinds: a cell is done once a block of its designed kind stands there.
    std::vector<int> now(from.size()), want(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        now[i] = _kind[std::size_t(from[i])];
        want[i] = _kind[i];
    }
    int swaps = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] == want[i]) continue;
        // Prefer a swap that settles both cells (a 2-cycle), then any that settles this one.
        std::size_t pick = now.size();
        for (std::size_t j = i + 1; j < now.size(); ++j) {
            if (now[j] != want[i] || now[j] == want[j]) continue;
            if (now[i] == want[j]) {
                pick = j;
                break;
            }
            if (pick == now.size()) pick = j;
        }
        std::swap(now[i], now[pick]);
        ++swaps;
    }
    return swaps;
}

PathLevelSolver::Answer PathLevelSolver::LeastSwaps(const Layout& from, std::size_t maxStates) const {
    Answer answer;
    const std::size_t n = from.size();
    // A layout packs into 4 bits a cell (so up to 16 cells), identical blocks
    // merged: the first block of each kind stands for all of them.
    if (n > 16) {
        answer.swaps = CycleBound(from);
        return answer;
    }
    std::vector<int> representative(_kind.size());
    {
        std::map<int, int> first;
        for (std::size_t b = 0; b < _kind.size(); ++b) representative[b] = first.emplace(_kind[b], int(b)).first->second;
    }
    using State = std::uint64_t;
    auto at = [](State s, std::size_t i) { return int((s >> (4 * i)) & 15u); };
    State start = 0;
    // Cell i takes bits 4i to 4i + 3, so blocks 2, 0, 1 on cells 0, 1, 2 pack to 0x102.
    for (std::size_t i = 0; i < n; ++i) start |= State(representative[std::size_t(from[i])]) << (4 * i);

    std::unordered_set<State> seen{start};
    std::vector<State> frontier{start}, next;
    Layout layout(n);
    for (int depth = 0; !frontier.empty(); ++depth) {
        for (State s : frontier) {
            for (std::size_t i = 0; i < n; ++i) layout[i] = at(s, i);
            // The whole depth is tested before any of it is expanded, so the first depth with a
            // solved layout is the least number of swaps, and `solutions` counts all those at that
            // depth.
            if (IsSolved(layout)) ++answer.solutions;
        }
        if (answer.solutions > 0) {
            answer.swaps = depth;
            answer.exact = true;
            answer.states = seen.size();
            return answer;
        }
        next.clear();
        for (State s : frontier) {
            for (std::size_t i = 0; i < n; ++i) {
                for (std::size_t j = i + 1; j < n; ++j) {
                    const State a = State(at(s, i)), b = State(at(s, j));
                    // Equal numbers mean interchangeable blocks, and swapping them would give the
                    // same layout.
                    if (a == b) continue;
                    // Clears both cells and writes the two blocks back crossed over: swapping
                    // cells 0 and 2 turns 0x102 into 0x201.
                    const State t = (s & ~((State(15) << (4 * i)) | (State(15) << (4 * j)))) | (b << (4 * i)) | (a << (4 * j));
                    if (seen.insert(t).second) next.push_back(t);
                }
            }
            // Checked once per expanded layout, so `seen` can pass maxStates by up to one layout's
            // swaps, 120 for 16 cells. `exact` stays false, which tells the caller that the answer
            // is a bound.
            if (seen.size() > maxStates) {
                answer.states = seen.size();
                answer.swaps = CycleBound(from);
                return answer;
            }
        }
        frontier.swap(next);
    }
    answer.states = seen.size();
    return answer;  // no solved layout reachable
}

int PathLevelSolver::WorstSweeps() const {
    // Which blocks meet at each key in the designed layout.
    std::unordered_map<int, std::vector<int>> at;
    for (std::size_t b = 0; b < _blocks.size(); ++b) {
        for (const Conn& c : _blocks[b]) at[Key(_cells[b].x + c.x, _cells[b].z + c.z)].push_back(int(b));
    }
    int worst = 0;
    for (std::size_t broken = 0; broken < _blocks.size(); ++broken) {
        std::vector<int> status(_blocks.size(), 1);
        status[broken] = 0;
        int sweeps = 0;
        // A demotion counts at once within the same sweep, so it runs quickly towards higher block
        // numbers and slowly towards lower ones. In a chain 0-1-2-3, breaking block 0 takes one
        // sweep and breaking block 3 takes three. The last pass, which changes nothing, is not
        // counted.
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t b = 0; b < _blocks.size(); ++b) {
                if (b == broken || status[b] == 0) continue;
                for (const Conn& c : _blocks[b]) {
                    for (int other : at[Key(_cells[b].x + c.x, _cells[b].z + c.z)]) {
                        if (status[std::size_t(other)] == 0 && status[b] == 1) {
                            status[b] = 0;
                            changed = true;
                        }
                    }
                }
            }
            if (changed) ++sweeps;
        }
        worst = std::max(worst, sweeps);
    }
    return worst;
}
