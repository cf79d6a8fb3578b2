/*
 * Reads and writes level results in the engine's key-value store, with nothing cached here. A best
 * of 0 stands for unsolved, and the star, unlocking and badge answers rest on it. Without an
 * engine or a store, reads give 0 and Record does nothing.
 */
#include "pathpuzzle/PathProgress.h"

#include <algorithm>

#include "core/GameBase.h"
#include "engine/platform/Services.h"
#include "engine/scene/Engine.h"

namespace {

engine::KeyValueStore* Store() {
    return engine::Engine::exists() ? engine::Engine::current().services().store : nullptr;
}

std::string BestKey(const std::string& level) { return "PathBest." + level; }
std::string StarsKey(const std::string& level) { return "PathStars." + level; }

}  // namespace

int PathProgress::Best(const std::string& level) {
    const engine::KeyValueStore* store = Store();
    if (!store || !store->hasKey(BestKey(level))) return 0;
    return std::max(0, store->getInt(BestKey(level)));
}

int PathProgress::Stars(const std::string& level) {
    const engine::KeyValueStore* store = Store();
    if (!store || Best(level) == 0) return 0;
    // A level solved before stars were kept has at least the one its solution earns.
    if (!store->hasKey(StarsKey(level))) return 1;
    return std::clamp(store->getInt(StarsKey(level)), 1, 3);
}

int PathProgress::SolvedCount() {
    const engine::KeyValueStore* store = Store();
    if (!store || !store->hasKey("PathSolved")) return 0;
    return std::clamp(store->getInt("PathSolved"), 0, int(kPathPuzzleLevels.size()));
}

bool PathProgress::AllSolved() {
    for (const char* name : kPathPuzzleLevels) {
        if (Best(name) == 0) return false;
    }
    return true;
}

bool PathProgress::IsOpen(std::size_t index) {
    if (index >= kPathPuzzleLevels.size()) return false;
    if (index < kOpenAtStart) return true;
    // The early return above keeps index at 2 or more, so index - 2 can't wrap; index 2 opens once
    // level 0 or level 1 is solved.
    return Best(kPathPuzzleLevels[index - 1]) > 0 || Best(kPathPuzzleLevels[index - 2]) > 0;
}

void PathProgress::Record(const std::string& level, int moves, int stars) {
    engine::KeyValueStore* store = Store();
    // Zero moves would read back as unsolved, so they are refused.
    if (!store || moves < 1) return;
    const int best = Best(level);
    if (best == 0) {
        int solved = 0;
        // Counts the other solved levels afresh instead of raising the stored number; with 3
        // others solved, 4 is written.
        for (const char* name : kPathPuzzleLevels) solved += (name != level && Best(name) > 0) ? 1 : 0;
        store->setInt("PathSolved", solved + 1);
    }
    if (best == 0 || moves < best) store->setInt(BestKey(level), moves);
    stars = std::clamp(stars, 0, 3);
    // A result of zero stars leaves the key alone, so a solved level without one still reads as 1
    // star in Stars.
    if (stars > 0 && (!store->hasKey(StarsKey(level)) || stars > store->getInt(StarsKey(level)))) {
        store->setInt(StarsKey(level), stars);
    }
}

std::string PathProgress::Badge(const std::string& level) {
    const int best = Best(level);
    if (best == 0) return {};
    return "best " + std::to_string(best) + (best == 1 ? " move" : " moves");
}
