/*
 * Keeps the best figure and the most stars for a scene in the engine's key-value store, and turns
 * them into text for tiles and panels. Figures become whole numbers before they are compared or
 * stored, so results that round alike are ties. Without an engine or a store, reads find no record
 * and writes report false.
 */
#include "ui/SceneRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/Services.h"
#include "engine/scene/Engine.h"

namespace {

engine::KeyValueStore* Store() {
    return engine::Engine::exists() ? engine::Engine::current().services().store : nullptr;
}

std::string BestKey(const std::string& scene) { return "SceneBest." + scene; }
std::string StarsKey(const std::string& scene) { return "SceneStars." + scene; }

constexpr int kMaxStored = 10000000;  // a day in tenths is under a million

int Stored(SceneRecord::Measure measure, float figure) {
    // Rejects NaN and infinity before rounding, as converting them to int is undefined.
    if (!std::isfinite(figure) || figure < 0.0f) return 0;
    const float value = measure == SceneRecord::Measure::Seconds ? std::round(figure * 10.0f) : std::round(figure);
    // Clamped while still a float so the int conversion stays in range. 12.34 seconds is stored as
    // 123.
    return int(std::clamp(value, 0.0f, float(kMaxStored)));
}

}  // namespace

std::optional<SceneRecord::Best> SceneRecord::Get(const std::string& scene) {
    const engine::KeyValueStore* store = Store();
    // The figure's key alone decides whether a record exists; missing stars count as 0.
    if (!store || !store->hasKey(BestKey(scene))) return std::nullopt;
    Best best;
    best.Value = std::clamp(store->getInt(BestKey(scene)), 0, kMaxStored);
    best.Stars = store->hasKey(StarsKey(scene)) ? std::clamp(store->getInt(StarsKey(scene)), 0, 3) : 0;
    return best;
}

bool SceneRecord::Record(const std::string& scene, Measure measure, float figure, int stars) {
    engine::KeyValueStore* store = Store();
    if (!store) return false;
    const int value = Stored(measure, figure);
    // Read before either write, so both comparisons use the previous record.
    const std::optional<Best> old = Get(scene);
    // Strictly lower, so equalling the best returns false.
    const bool beaten = !old || value < old->Value;
    if (beaten) store->setInt(BestKey(scene), value);
    const int kept = std::clamp(stars, 0, 3);
    if (!old || kept > old->Stars) store->setInt(StarsKey(scene), kept);
    return beaten;
}

std::string SceneRecord::StoredText(Measure measure, int value) {
    if (measure == Measure::Moves) return std::to_string(value) + (value == 1 ? " move" : " moves");
    char out[32];
    // Whole-number arithmetic on tenths: 124 prints as "12.4 s".
    std::snprintf(out, sizeof out, "%d.%d s", value / 10, value % 10);
    return out;
}

std::string SceneRecord::Text(Measure measure, float figure) { return StoredText(measure, Stored(measure, figure)); }

std::string SceneRecord::StarText(int stars) {
    std::string out;
    for (int i = 0; i < 3; ++i) out += i < stars ? "\u2605" : "\u2606";
    return out;
}

std::string SceneRecord::Badge(const std::string& scene, Measure measure) {
    const std::optional<Best> best = Get(scene);
    if (!best) return {};
    return "best " + StoredText(measure, best->Value) + " " + StarText(best->Stars);
}

int SceneRecord::StarsFor(float figure, float three, float two) {
    if (figure <= three) return 3;
    if (figure <= two) return 2;
    return 1;
}

std::string SceneRecord::OverParText(int over) {
    // Results under par also read "at par".
    return over <= 0 ? "at par" : std::to_string(over) + " over par";
}

std::string SceneRecord::OverParBadge(const std::string& scene) {
    const std::optional<Best> best = Get(scene);
    if (!best) return {};
    return "best " + OverParText(best->Value) + " " + StarText(best->Stars);
}
