/*
 * Plays a level by sending text commands to the automation and reading its JSON snapshots. Each
 * round of the level loop waits until a pair can be taken, chooses a move by the simple rules or
 * the search, drags the piece with finger commands and lets game time run. Pair drops, and the
 * strong player's bomb drops, are then checked against a new snapshot. Refused ones go into
 * failed_, which keeps the next choice from repeating them and is emptied once a checked drop
 * lands. Game time is summed in elapsed_ from the step commands, so steps must go through run() to
 * be counted.
 */
#include "frontends/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "frontends/PlacementSearch.h"

using nlohmann::json;

namespace {

// One frame at 60 frames per second, the time given to each small finger movement.
constexpr double kStep = 1.0 / 60.0;

// The board as the snapshot shows it: colour per cell, -1 free, -2 no field.
struct Board {
    int size = 0;
    std::vector<int> color;   // live crops only; a popping crop counts as taken until its field is free again
    std::vector<int> count;
    std::map<std::pair<int, int>, json> field;

    // Cells outside the board read as -2, so callers can probe neighbours of edge cells without a
    // bounds check of their own.
    int at(int r, int c) const { return inside(r, c) ? color[std::size_t(r * size + c)] : -2; }
    bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < size && c < size; }
    bool free(int r, int c) const { return at(r, c) == -1; }

    // Cells start as "no field" and only those listed in the snapshot are changed. A popping crop
    // becomes -3: being negative it never joins a colour group, and not being -1 it is not free
    // either.
    static Board from(const json& board) {
        Board b;
        b.size = board.value("size", 0);
        b.color.assign(std::size_t(b.size * b.size), -2);
        b.count.assign(std::size_t(b.size * b.size), 0);
        for (const json& f : board["fields"]) {
            const int r = f["row"], c = f["column"];
            if (!b.inside(r, c)) continue;
            b.field[{r, c}] = f;
            const json& crop = f["crop"];
            const std::size_t i = std::size_t(r * b.size + c);
            if (crop.is_null()) {
                b.color[i] = -1;
            } else {
                // A crop still popping (count 0) keeps its field closed to the rays.
                b.color[i] = crop["count"].get<int>() > 0 ? crop["color"].get<int>() : -3;
                b.count[i] = crop["count"];
            }
        }
        return b;
    }

    // Size of the same-coloured group around a cell, by a flood fill over the four direct
    // neighbours. The caller supplies seen with one entry per cell, and on return it marks the
    // group's members.
    int group(int r, int c, std::vector<char>& seen) const {
        const int col = at(r, c);
        if (col < 0) return 0;
        int n = 0;
        std::vector<std::pair<int, int>> stack{{r, c}};
        seen[std::size_t(r * size + c)] = 1;
        while (!stack.empty()) {
            auto [y, x] = stack.back();
            stack.pop_back();
            ++n;
            const std::array<std::pair<int, int>, 4> next{{{y - 1, x}, {y + 1, x}, {y, x - 1}, {y, x + 1}}};
            for (auto [ny, nx] : next) {
                // The colour test comes first: outside the board at() gives -2, which cannot equal
                // a live colour, so seen is not indexed out of range.
                if (at(ny, nx) != col || seen[std::size_t(ny * size + nx)]) continue;
                // Marked when pushed, not when popped, so a cell reachable from two sides is
                // counted once.
                seen[std::size_t(ny * size + nx)] = 1;
                stack.push_back({ny, nx});
            }
        }
        return n;
    }

    int freePairs() const {
        int n = 0;
        for (int r = 0; r < size; ++r) {
            for (int c = 0; c < size; ++c) {
                if (!free(r, c)) continue;
                // Looking only down and to the right counts each neighbouring pair once: three
                // free cells in a row give 2.
                n += free(r + 1, c) + free(r, c + 1);
            }
        }
        return n;
    }
};

struct Candidate {
    int r1, c1, r2, c2;  // left crop's field, right crop's field
    int yaw;             // the pair's turn this placement needs
    int matched = 0;
    int room = 0;
};

// Which way the right crop lies from the left one for each turn of the pair.
std::pair<int, int> RightOffset(int yaw) {
    // The double remainder brings negative angles into 0 to 359 first: -90 becomes 270. The result
    // is a row and column step.
    switch (((yaw % 360) + 360) % 360) {
        case 90: return {0, -1};
        case 180: return {-1, 0};
        case 270: return {0, 1};
        default: return {1, 0};
    }
}

// Scores a placement on a copy of the board, so candidates do not influence each other. Both
// target cells must be free fields inside the board.
Candidate Evaluate(const Board& board, Candidate c, int left, int right) {
    Board after = board;
    after.color[std::size_t(c.r1 * board.size + c.c1)] = left;
    after.color[std::size_t(c.r2 * board.size + c.c2)] = right;
    std::vector<char> seen(after.color.size(), 0);
    int matched = 0;
    for (auto [r, col] : {std::pair{c.r1, c.c1}, std::pair{c.r2, c.c2}}) {
        // When both crops land in one matching group, the second is skipped: a joined group of
        // four adds 4 to matched, not 8.
        if (seen[std::size_t(r * board.size + col)]) continue;
        std::vector<char> mark(after.color.size(), 0);
        const int n = after.group(r, col, mark);
        if (n >= 3) {
            matched += n;
            for (std::size_t i = 0; i < mark.size(); ++i) seen[i] |= mark[i];
        }
    }
    // Grown crops stay; only crops that reach their pop leave room, so count
    // room as if the matched group's ripe crops were gone.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The two placed crops still have count 0 here, since their fields were free, so they keep
        // occupying their cells in the room estimate.
        if (seen[i] && after.count[i] >= 3) after.color[i] = -1;
    }
    c.matched = matched;
    c.room = after.freePairs();
    return c;
}

}  // namespace

// Levels are stored from zero and printed from one. An unfinished run reads "stuck" whatever its
// success flag says.
std::string AutoPlayer::LevelResult::line() const {
    char out[160];
    std::snprintf(out, sizeof out, "level %d%s: %s score %d placements %d bombs %d seconds %.1f", level + 1,
                  endless ? " (endless)" : "", !finished ? "stuck" : success ? "won" : "lost", score, placements,
                  bombs, seconds);
    return out;
}

// Each call takes a new snapshot; one kept across a step shows the game as it was before.
json AutoPlayer::state() { return json::parse(automation_.execute("state")); }

void AutoPlayer::run(const std::string& command) {
    automation_.execute(command);
    // The number starts after the five characters of "step ", so "step 0.1" adds 0.1 to the
    // elapsed time.
    if (command.rfind("step", 0) == 0) elapsed_ += std::stod(command.substr(5));
}

// Returns as soon as the level has finished or a pair is ready with hand and board at rest. It
// also returns without a signal when the time is used up, so callers look at the state again.
void AutoPlayer::stepUntilReady(double maxSeconds) {
    for (double waited = 0; waited < maxSeconds; waited += 0.1) {
        const json s = state();
        if (s["flags"]["finished"].get<bool>()) return;
        const json& hand = s["hand"];
        // The emptiness test must come first, because an empty hand has no entries to read.
        if (!hand.empty() && !hand["busy"].get<bool>() && !hand["pair"].empty() && !s["board"]["busy"].get<bool>()) {
            return;
        }
        run("step 0.1");
    }
}

// The result is true whether or not the piece landed; placeAt() and playSearched() find that out
// from a later snapshot.
bool AutoPlayer::dragTo(const json& from, const json& target, bool bomb) {
    // Grab, drag in small moves, then correct with what the snapshot reports:
    // the piece is lifted while dragged, so what must line up with the target
    // field is the point below it, which moves only roughly with the finger.
    double fx = from["x"], fy = from["y"];
    const double tx = target["x"], ty = target["y"];
    automation_.execute("down " + std::to_string(fx) + " " + std::to_string(fy));
    run("step " + std::to_string(kStep));
    // Eight equal moves of one frame each carry the finger from the grab point to the target
    // itself.
    for (int i = 1; i <= 8; ++i) {
        const double k = i / 8.0;
        automation_.execute("move " + std::to_string(fx + (tx - fx) * k) + " " + std::to_string(fy + (ty - fy) * k));
        run("step " + std::to_string(kStep));
    }
    fx = tx;
    fy = ty;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const json s = state();
        double gx = 0, gy = 0;
        if (bomb) {
            // With no ground point reported there is nothing to correct by, so the piece is
            // released where the finger is.
            if (!s["bomb"].contains("ground")) break;
            gx = s["bomb"]["ground"]["x"];
            gy = s["bomb"]["ground"]["y"];
        } else {
            const json& hand = s["hand"];
            if (!hand.contains("leftGround")) break;
            // A pair is steered by the middle between its two ground points, which matches the
            // midpoint placeAt() passes as target.
            gx = (hand["leftGround"]["x"].get<double>() + hand["rightGround"]["x"].get<double>()) / 2;
            gy = (hand["leftGround"]["y"].get<double>() + hand["rightGround"]["y"].get<double>()) / 2;
        }
        // The remaining error is added to the finger position: with the target at x 300 and the
        // ground point at 290, the finger moves 10 further. Less than 4 units of distance is close
        // enough, and at most eight corrections are made.
        const double ex = tx - gx, ey = ty - gy;
        if (std::hypot(ex, ey) < 4.0) break;
        fx += ex;
        fy += ey;
        automation_.execute("move " + std::to_string(fx) + " " + std::to_string(fy));
        run("step " + std::to_string(kStep * 2));
    }
    automation_.execute("up");
    run("step " + std::to_string(kStep));
    return true;
}

// Each free neighbouring pair of fields is considered in both orders, since opposite turns swap
// the left and right crop.
bool AutoPlayer::placePair(const json& s) {
    const Board board = Board::from(s["board"]);
    const json& hand = s["hand"];
    const int left = hand["pair"][0], right = hand["pair"][1];
    std::vector<Candidate> candidates;
    for (int yaw : {0, 90, 180, 270}) {
        const auto [dr, dc] = RightOffset(yaw);
        for (int r = 0; r < board.size; ++r) {
            for (int c = 0; c < board.size; ++c) {
                if (!board.free(r, c) || !board.free(r + dr, c + dc)) continue;
                candidates.push_back(Evaluate(board, {r, c, r + dr, c + dc, yaw}, left, right));
            }
        }
    }
    // A drop that did not take (the pair flew back) is not tried again on this board.
    std::erase_if(candidates, [&](const Candidate& c) { return failed_.count({c.r1, c.c1, c.r2, c.c2}) != 0; });
    if (candidates.empty()) return false;
    const int currentYaw = int(std::lround(hand["yaw"].get<double>())) % 360;
    // Quarter turns needed, counted in one direction only: from 270 to 0 is one tap, from 0 to 270
    // three.
    auto turnsFrom = [&](int yaw) { return ((yaw - currentYaw) % 360 + 360) % 360 / 90; };
    // Room decides only between equal matches, and turns only between equal room. The last
    // comparison is reversed because max_element keeps the largest and fewer taps should win.
    const Candidate best = *std::max_element(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
        if (a.matched != b.matched) return a.matched < b.matched;
        if (a.room != b.room) return a.room < b.room;
        return turnsFrom(a.yaw) > turnsFrom(b.yaw);  // fewer taps first
    });
    return placeAt(s, best.r1, best.c1, best.r2, best.c2);
}

bool AutoPlayer::placeAt(const json& s, int r1, int c1, int r2, int c2) {
    const Board board = Board::from(s["board"]);
    const int currentYaw = int(std::lround(s["hand"]["yaw"].get<double>())) % 360;
    // Finds the turn whose offset leads from the first field to the second: a step of (0, 1) gives
    // 270. The two fields must be direct neighbours.
    int yaw = 0;
    while (yaw < 360 && RightOffset(yaw) != std::pair{r2 - r1, c2 - c1}) yaw += 90;
    const int turns = ((yaw - currentYaw) % 360 + 360) % 360 / 90;
    const Candidate best{r1, c1, r2, c2, yaw};
    // Turn the pair with taps until it lies the way the placement needs.
    for (int taps = turns; taps > 0; --taps) {
        // The hand's position is read again for each tap, because the previous one has let the
        // game run on.
        const json now = state();
        automation_.execute("down " + std::to_string(now["hand"]["x"].get<double>()) + " " +
                            std::to_string(now["hand"]["y"].get<double>()));
        run("step " + std::to_string(kStep));
        automation_.execute("up");
        run("step " + std::to_string(kStep));
        stepUntilReady(5.0);
    }
    // The lookup throws for a cell the snapshot did not list, so the coordinates must come from
    // the same snapshot s.
    const json a = board.field.at({best.r1, best.c1});
    const json b = board.field.at({best.r2, best.c2});
    // Fields at x 100 and 160 give a target of 130.
    const json mid = {{"x", (a["x"].get<double>() + b["x"].get<double>()) / 2},
                      {"y", (a["y"].get<double>() + b["y"].get<double>()) / 2}};
    dragTo(state()["hand"], mid, false);
    stepUntilReady(5.0);
    const json after = state();
    for (const json& f : after["board"]["fields"]) {
        // The chosen field was free before, so a crop in it now means the drop took. The changed
        // board makes the remembered failures obsolete.
        if (f["row"] == best.r1 && f["column"] == best.c1 && !f["crop"].is_null()) {
            failed_.clear();
            return true;
        }
    }
    // A level that ended meanwhile counts as a placement, even if the field shows no crop.
    if (after["flags"]["finished"].get<bool>()) return true;
    failed_.insert({best.r1, best.c1, best.r2, best.c2});
    return false;
}

// Aims at the free field with the most live crops among its eight neighbours. Popping crops do not
// count, and ties keep the first field in row, then column order.
bool AutoPlayer::dropBomb(const json& s) {
    const Board board = Board::from(s["board"]);
    int bestCleared = 0;
    json target;
    for (const auto& [cell, f] : board.field) {
        if (!board.free(cell.first, cell.second)) continue;
        int cleared = 0;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) cleared += board.at(cell.first + dr, cell.second + dc) >= 0;
        }
        // Starting from zero, a field with no live crop around it is never chosen; if there is no
        // better one, target stays null and no bomb is dropped.
        if (cleared > bestCleared) {
            bestCleared = cleared;
            target = f;
        }
    }
    if (target.is_null()) return false;
    return dragTo(s["bomb"], target, true);
}

namespace {

// The snapshot's board as the search models it.
PlacementSearch::State SearchState(const json& s) {
    const json& board = s["board"];
    PlacementSearch::State st;
    st.size = board.value("size", 0);
    st.color.assign(std::size_t(st.size * st.size), PlacementSearch::kNoField);
    st.count.assign(st.color.size(), 0);
    for (const json& f : board["fields"]) {
        const int r = f["row"], c = f["column"];
        if (r < 0 || c < 0 || r >= st.size || c >= st.size) continue;
        const std::size_t i = std::size_t(r * st.size + c);
        const json& crop = f["crop"];
        const bool live = !crop.is_null() && crop["count"].get<int>() > 0;
        st.color[i] = live ? crop["color"].get<int>() : PlacementSearch::kFree;
        st.count[i] = live ? crop["count"].get<int>() : 0;
    }
    st.bombs = board.value("bombs", 0);
    st.colors = std::min(board.value("maxColors", 2), 6);
    st.endless = board.value("endless", false);
    st.popCount = board.value("popCount", 0);
    // The colours arrive as text keys; an index outside the array is ignored.
    for (const auto& [colour, n] : board["popColor"].items()) {
        const int index = std::stoi(colour);
        if (index >= 0 && index < int(st.popColor.size())) st.popColor[std::size_t(index)] = n.get<int>();
    }
    const json& goals = board["goals"];
    st.goalAll = goals.value("All", 0);
    // The order matters: index 0 is Blue, 1 Yellow and 2 Red.
    st.goalColor = {goals.value("Blue", 0), goals.value("Yellow", 0), goals.value("Red", 0)};
    st.score = s["options"].value("levelScore", 0);
    return st;
}

}  // namespace

// Waits at most 30 steps of 0.1, about three seconds, and leaves early when no crop has count 0 or
// the level is over.
void AutoPlayer::waitForPops() {
    // The search counts a popping crop's field as free; the rays find it once the pop has ended.
    for (int i = 0; i < 30; ++i) {
        const json s = state();
        if (s["flags"]["finished"].get<bool>()) return;
        bool popping = false;
        for (const json& f : s["board"]["fields"]) popping = popping || (!f["crop"].is_null() && f["crop"]["count"] == 0);
        if (!popping) return;
        run("step 0.1");
    }
}

// True means a move was attempted, even if it did not take; the failure is then remembered and the
// next call goes further down the ranking. False means there was nothing to try, and the caller
// lets time pass.
bool AutoPlayer::playSearched(LevelResult& result) {
    waitForPops();
    stepUntilReady(5.0);
    const json s = state();
    if (s["flags"]["finished"].get<bool>() || s["hand"]["pair"].size() != 2) return false;
    const PlacementSearch::State st = SearchState(s);
    const std::array<int, 2> pair{s["hand"]["pair"][0].get<int>(), s["hand"]["pair"][1].get<int>()};
    const std::array<int, 2> next{s["hand"]["next"][0].get<int>(), s["hand"]["next"][1].get<int>()};
    // Picking up the bomb does not start the level; only the hand does.
    const bool canBomb = s["bomb"].value("shown", false) && s["flags"]["started"].get<bool>();
    const Board board = Board::from(s["board"]);
    const auto ranked = PlacementSearch().rank(st, pair, next, canBomb);
    for (const PlacementSearch::Move& m : ranked) {
        if (m.bomb) {
            // Bomb drops share the set with pair drops; the -1 entries keep them apart, as a
            // pair's cells are never negative.
            if (failed_.count({m.r1, m.c1, -1, -1}) != 0) continue;
            dragTo(s["bomb"], board.field.at({m.r1, m.c1}), true);
            stepUntilReady(5.0);
            // A bomb drop took if the stock is smaller than before the drag.
            if (state()["board"]["bombs"].get<int>() < st.bombs) {
                failed_.clear();
                ++result.bombs;
            } else {
                failed_.insert({m.r1, m.c1, -1, -1});
            }
            return true;
        }
        if (failed_.count({m.r1, m.c1, m.r2, m.c2}) != 0) continue;
        // Overwritten until a placement succeeds, so it holds the board just before the first pair
        // that landed.
        if (result.dealt.empty()) result.start = st;
        const bool placed = placeAt(s, m.r1, m.c1, m.r2, m.c2);
        if (placed) {
            ++result.placements;
            // After placing A with B previewed the list is A, B. When B is placed with C
            // previewed, the old B is removed and B, C are added, giving A, B, C without a
            // duplicate.
            if (!result.dealt.empty()) result.dealt.pop_back();  // the preview shown with it is the next pair
            result.dealt.push_back(pair);
            result.dealt.push_back(next);
        }
        return true;
    }
    return false;
}

AutoPlayer::LevelResult AutoPlayer::playLevel(double maxSeconds) {
    LevelResult result;
    elapsed_ = 0.0;
    json s = state();
    result.level = s["options"]["level"];
    result.endless = s["board"].value("endless", false);
    // Negative until the level reports that it has started. This is checked both before and after
    // a move, since the move itself may start it.
    double startedAt = -1.0;
    // The round limit ends the loop even if rounds pass without adding game time.
    for (int guard = 0; guard < 5000 && elapsed_ < maxSeconds; ++guard) {
        stepUntilReady(10.0);
        s = state();
        if (s["flags"]["finished"].get<bool>()) break;
        if (startedAt < 0 && s["flags"]["started"].get<bool>()) startedAt = elapsed_;
        if (player_ == Player::Strong) {
            if (!playSearched(result)) run("step 0.5");  // nothing fits yet: wait for pops
            if (startedAt < 0 && state()["flags"]["started"].get<bool>()) startedAt = elapsed_;
            continue;
        }
        const Board board = Board::from(s["board"]);
        // Two or fewer free neighbouring pairs make the board tight enough to spend a bomb.
        const bool tight = board.freePairs() <= 2;
        const bool haveBomb = s["board"]["bombs"].get<int>() > 0 && s["bomb"].value("shown", false);
        bool moved = false;
        if (haveBomb && tight && s["flags"]["started"].get<bool>()) {
            moved = dropBomb(s);
            if (moved) ++result.bombs;
        }
        if (!moved) {
            moved = placePair(s);
            if (moved) ++result.placements;
        }
        // After a refused drop failed_ is not empty, and the next round begins without this extra
        // wait.
        if (!moved && failed_.empty()) {
            // Nothing fits (a full board with a bomb left that cannot be dropped): wait for pops.
            run("step 0.5");
        }
        if (startedAt < 0 && state()["flags"]["started"].get<bool>()) startedAt = elapsed_;
    }
    // Let the end sequence play out.
    for (int i = 0; i < 40 && !state()["flags"]["finished"].get<bool>(); ++i) run("step 0.1");
    run("step 1.2");
    s = state();
    result.finished = s["flags"]["finished"];
    result.success = s["flags"]["success"];
    result.score = s["options"]["levelScore"];
    // The closing steps above are part of the elapsed time, so they are included; a level that
    // never started reports zero.
    result.seconds = startedAt < 0 ? 0.0 : elapsed_ - startedAt;
    return result;
}

// Time moves on only after the button press was accepted; an answer without "ok" counts as
// refused.
bool AutoPlayer::advance(const LevelResult& result) {
    const json answer = json::parse(automation_.execute(result.success && !result.endless ? "press Next" : "press Retry"));
    if (!answer.value("ok", false)) return false;
    run("step 0.1");
    return true;
}
