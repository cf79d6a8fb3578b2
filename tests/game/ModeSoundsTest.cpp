#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/GameSound.h"
#include "engine/audio/AudioClip.h"
#include "minipuzzles/MiniPuzzleScenes.h"
#include "physics/PhysicsScenes.h"

namespace {

// The level GameSound plays effects at (its headroom under the limiter).
constexpr double kEffectsVolume = 0.7;

double Db(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

// Every sound the playground and the puzzles play, rendered as the game
// renders it: mixed like the garden's, its peak at most -3 dBFS at the
// effects volume (so a sound and the music together stay off the limiter),
// no sample clipped, and loud enough to be heard.
TEST(ModeSoundsTest, EveryActionAndOutcomeSoundIsMixedUnderMinusThreeDecibels) {
    RegisterPhysicsSounds();
    RegisterMiniPuzzleSounds();
    const char* const names[] = {"Hop",    "Land",     "Coin",  "Pad",       "Switch",   "Lift",
                                 "Splash", "RopeRelease", "Gate", "BasketIn", "Thud", "Throw",    "PaintHit",
                                 "TowerTap", "UnitLand", "Undo",  "DialClick", "LockOpen", "Win",
                                 "Lose",   "NewBest"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(GameSound::Registered(name));
        const auto clip = GameSound::Clip(name);
        ASSERT_NE(clip, nullptr);
        double peak = 0.0;
        for (float s : clip->samples()) peak = std::max(peak, double(std::fabs(s)));
        EXPECT_LT(peak, 1.0) << "a clipped sample";
        EXPECT_LE(Db(peak * kEffectsVolume), -3.0);
        EXPECT_GE(Db(peak * kEffectsVolume), -24.0) << "too quiet to hear";
    }
}

}  // namespace
