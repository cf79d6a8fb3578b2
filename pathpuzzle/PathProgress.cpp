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

}  // namespace

int PathProgress::Best(const std::string& level) {
    const engine::KeyValueStore* store = Store();
    if (!store || !store->hasKey(BestKey(level))) return 0;
    return std::max(0, store->getInt(BestKey(level)));
}

int PathProgress::SolvedCount() {
    const engine::KeyValueStore* store = Store();
    if (!store || !store->hasKey("PathSolved")) return 0;
    return std::clamp(store->getInt("PathSolved"), 0, int(kPathPuzzleLevels.size()));
}

void PathProgress::Record(const std::string& level, int moves) {
    engine::KeyValueStore* store = Store();
    if (!store || moves < 1) return;
    const int best = Best(level);
    if (best == 0) {
        int solved = 0;
        for (const char* name : kPathPuzzleLevels) solved += (name != level && Best(name) > 0) ? 1 : 0;
        store->setInt("PathSolved", solved + 1);
    }
    if (best == 0 || moves < best) store->setInt(BestKey(level), moves);
}

std::string PathProgress::Badge(const std::string& level) {
    const int best = Best(level);
    if (best == 0) return {};
    return "best " + std::to_string(best) + (best == 1 ? " move" : " moves");
}
