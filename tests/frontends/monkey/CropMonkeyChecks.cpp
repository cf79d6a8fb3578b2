// The crop board's invariants for the monkey (both the level and the endless garden).
#include <numeric>

#include "MonkeyChecks.h"
#include "core/GameBase.h"
#include "core/GameOptions.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
#include "garden/Crop.h"
#include "garden/CropScene.h"
#include "garden/Field.h"
#include "garden/Garden.h"

namespace {

// Holds the garden board to its invariants while the monkey plays, adding one line to `problems`
// for each one broken. The two static objects at the end register the check under both crop
// scenes, and the monkey looks it up by the active scene's name after each event that lets time
// pass. It reads the live garden, not the snapshot it is handed, which may be many steps old.
void CheckBoard(engine::Engine& engine, const nlohmann::json&, std::vector<std::string>& problems) {
    const Garden* g = Garden::_instance.get();
    if (!g) return;  // between loads
    // Each pop has to be booked twice, in the total and under its colour, so a path that updates
    // one alone shows up here: 5 in all against 3 blue and 1 red is reported.
    const int popped = std::accumulate(g->LevelPopColor.begin(), g->LevelPopColor.end(), 0,
                                       [](int sum, const auto& entry) { return sum + entry.second; });
    if (popped != g->LevelPopCount)
        problems.push_back("pop counter " + std::to_string(g->LevelPopCount) + " but " + std::to_string(popped) +
                           " pops by colour");
    if (g->LevelPopCount < 0 || GameOptions::LevelScore() < 0 || Garden::Bombs() < 0)
        problems.push_back("a negative count (pops, score or bombs)");
    if (g->Size < 1 || g->Size > 16) problems.push_back("board size " + std::to_string(g->Size));

    int cropsOnFields = 0;
    for (int row = 0; row < g->Size; ++row) {
        for (int column = 0; column < g->Size; ++column) {
            const Field* f = g->FieldAt(row, column);
            if (!f) continue;
            const Crop* crop = f->Crop();
            if (!crop) continue;
            ++cropsOnFields;
            const std::string at = " at " + std::to_string(row) + "," + std::to_string(column);
            if (!f->object().activeInHierarchy()) problems.push_back("a crop on a removed field" + at);
            // The colour is an index into Colors: with three colours, 0 to 2 pass and 3 is
            // reported.
            if (crop->color < 0 || crop->color >= int(g->Colors.size()))
                problems.push_back("crop colour " + std::to_string(crop->color) + at);
            // 0 is a popped crop on its way out; growth stops at 6.
            if (crop->Count < 0 || crop->Count > 6)
                problems.push_back("crop count " + std::to_string(crop->Count) + at);
        }
    }
    if (cropsOnFields > g->Size * g->Size) problems.push_back("more crops than fields");

    // One-way rule: a lost level is finished without success, but a won one must be finished too.
    if (GameBase::LevelSuccess() && !GameBase::LevelFinished()) problems.push_back("success without an end");
    // Tweens end with their targets; a count that only grows means they do not.
    if (engine.tweens().activeCount() > 5000)
        problems.push_back(std::to_string(engine.tweens().activeCount()) + " live tweens");
}

const MonkeyCheck kCrop(kCropScene, CheckBoard);
const MonkeyCheck kEndless(kCropEndlessScene, CheckBoard);

}  // namespace
