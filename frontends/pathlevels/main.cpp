// pathlevels: checks every path-puzzle level file and prints a table of them.
// For each file: it validates; the game's level check finds the designed
// layout solved; and from the game's seeded mix (seeds 1 to 3) the fewest
// swaps to a solved layout, by breadth-first search where it fits, else the
// cycle bound (an upper bound, marked "<=").
//
//   build/frontends/pathlevels/pathlevels [--states N] [--dir ASSETS_DIR] [LEVEL...]
// Exit status 0 when every file passed, 1 otherwise, 2 for bad arguments.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/GameBase.h"
#include "pathpuzzle/PathLevel.h"
#include "pathpuzzle/PathLevelProbe.h"
#include "pathpuzzle/PathLevelSolver.h"

// All arguments are parsed before a level loads, so --dir applies to every name wherever it stands
// on the command line. Each level then passes two gates, loading and the designed-layout check. A
// failure at either prints its reason, clears allGood and moves on to the next level, so one run
// reports every bad file and the exit status still ends up 1.
int main(int argc, char** argv) {
    std::size_t maxStates = 400000;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--states" && i + 1 < argc) {
            maxStates = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--dir" && i + 1 < argc) {
            PathLevel::SetAssetsDirectory(argv[++i]);
        } else if (arg.rfind("--", 0) == 0) {
            // An option given last without its value also lands here, because the branches above
            // require a following argument.
            std::fprintf(stderr, "usage: pathlevels [--states N] [--dir ASSETS_DIR] [LEVEL...]\n");
            return 2;
        } else {
            names.push_back(arg);
        }
    }
    if (names.empty()) names.assign(kPathPuzzleLevels.begin(), kPathPuzzleLevels.end());

    std::printf("%-8s %5s %6s %5s %-7s %6s  %-22s %s\n", "level", "grid", "blocks", "conns", "colours", "sweeps",
                "least swaps (seed 1 2 3)", "search");
    bool allGood = true;
    for (const std::string& name : names) {
        const PathLevel::Result loaded = PathLevel::Load(PathLevel::FileFor(name));
        if (!loaded.Level) {
            for (const std::string& e : loaded.Errors) std::printf("%s\n", e.c_str());
            allGood = false;
            continue;
        }
        const PathLevel& level = *loaded.Level;
        if (!PathLevelProbe::SolvedAsDesigned(level)) {
            std::printf("%s: the designed layout is not solved by the level check\n", name.c_str());
            allGood = false;
            continue;
        }
        PathLevelSolver solver(level);
        std::set<std::string> colours;
        std::size_t connectors = 0;
        // Start values beyond any expected position, so the first block replaces all four and the
        // later ones only widen the box.
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (const PathLevel::Block& b : level.Blocks) {
            connectors += b.Connectors.size();
            // Only the first letter of the colour name is kept; the set drops repeats and sorts
            // them, so the column reads the same whatever the block order.
            for (const PathLevel::Connector& c : b.Connectors) colours.insert(std::string(1, BlockLineColorName(c.Color)[0]));
            minX = std::min(minX, b.Position.x), maxX = std::max(maxX, b.Position.x);
            minZ = std::min(minZ, b.Position.z), maxZ = std::max(maxZ, b.Position.z);
        }
        std::string colourText;
        for (const std::string& c : colours) colourText += c;
        // Positions a whole number of grid steps apart span one more column than there are steps:
        // with a grid of 2 and x from -2 to 4, 6 / 2 + 1 gives 4 columns.
        const int cols = int((maxX - minX) / level.Grid) + 1;
        const int rows = int((maxZ - minZ) / level.Grid) + 1;

        std::string swaps;
        std::string search;
        double seconds = 0.0;
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            const PathLevelSolver::Layout mixed = PathLevelProbe::MixedLayout(level, seed);
            // The clock starts after the mix is made, so the printed time covers the solver alone,
            // summed over the three seeds.
            const auto start = std::chrono::steady_clock::now();
            const PathLevelSolver::Answer answer = solver.LeastSwaps(mixed, maxStates);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (answer.swaps < 0) {
                std::printf("%s: seed %llu: no solved layout reachable\n", name.c_str(), (unsigned long long)seed);
                allGood = false;
            }
            // Builds one cell for all seeds: an exact 4, a bound of 6 and an exact 5 become "4 <=6
            // 5 ".
            swaps += (answer.exact ? "" : "<=") + std::to_string(answer.swaps) + " ";
            // The search column describes seed 1 only; the other seeds may have ended differently,
            // which shows in their own "<=" marks.
            if (seed == 1) {
                // An inexact answer with zero states means no search was run, while one with
                // states counted means the search gave up at the --states limit.
                search = answer.exact ? "bfs, " + std::to_string(answer.states) + " layouts, " +
                                            std::to_string(answer.solutions) + " solved at that depth"
                         : answer.states == 0 ? "cycle bound (over 16 blocks, no search)"
                                              : "cycle bound (bfs > " + std::to_string(maxStates) + " layouts)";
            }
        }
        char grid[32];
        std::snprintf(grid, sizeof grid, "%dx%d", cols, rows);
        std::printf("%-8s %5s %6zu %5zu %-7s %6d  %-22s   %s, %.2f s\n", name.c_str(), grid, level.Blocks.size(),
                    connectors, colourText.c_str(), solver.WorstSweeps(), swaps.c_str(), search.c_str(), seconds);
    }
    std::printf("\nsweeps: how many sweeps of the level check a break needs, at worst, to reach every block of\n"
                "its network in the designed layout (the check makes ten). <=: the cycle bound, an upper bound.\n");
    return allGood ? 0 : 1;
}
