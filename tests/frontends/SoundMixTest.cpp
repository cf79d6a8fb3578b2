/*
 * Measures the game's sounds and checks that they sit at a similar loudness with headroom to
 * spare. Measure plays one sound through GameSound into a mixer of its own, renders it offline and
 * reduces the samples to a Level. The test registers the crop and path sounds first, runs Measure
 * over a table of names and pitches, and compares the loudest with the quietest.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/GameOptions.h"
#include "core/GameSound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "garden/CropAssets.h"
#include "pathpuzzle/PathSounds.h"

namespace {

constexpr int kRate = 48000;

struct Level {
    float peakDb = -200.0f;
    float loudDb = -200.0f;  // the loudest 50 ms, as RMS
    int clipped = 0;         // samples at full scale
};

// The floor keeps log10 away from zero: silence gives 20 * log10(1e-10) = -200 dB, the same value
// a fresh Level starts from.
float Db(float v) { return 20.0f * std::log10(std::max(v, 1e-10f)); }

// Plays one sound through the game's own path (GameSound onto a mixer of its
// own) and measures what comes out: the peak, the short-term loudness, and
// the samples at full scale.
Level Measure(const std::string& name, float pitch) {
    engine::AudioMixer mixer{kRate};
    // The current output is a global pointer to a local mixer. It must be set before Play, and
    // cleared before the mixer goes out of scope.
    engine::AudioOutput::setCurrent(&mixer);
    GameSound::Play(name, pitch);
    const auto clip = GameSound::Clip(name);
    // One frame per clip sample plus 9600 frames, or 200 ms, of tail. A name without a clip
    // renders only the tail and measures -200 dB, which the spread check rejects.
    const int frames = int(clip ? clip->samples().size() : 0) + kRate / 5;
    std::vector<float> out(std::size_t(frames) * 2, 0.0f);
    mixer.mix(out.data(), frames);
    engine::AudioOutput::setCurrent(nullptr);

    Level level;
    float peak = 0.0f;
    for (float s : out) {
        peak = std::max(peak, std::fabs(s));
        level.clipped += std::fabs(s) >= 0.999f;
    }
    level.peakDb = Db(peak);
    // A window of 2400 frames slides over the left channel: each step adds the new square and
    // drops the one that left, so the cost does not grow with the window. The peak above covers
    // both channels.
    const int window = kRate / 20;
    double sum = 0.0, best = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double l = out[std::size_t(i) * 2];
        sum += l * l;
        if (i >= window) {
            const double old = out[std::size_t(i - window) * 2];
            sum -= old * old;
        }
        best = std::max(best, sum);
    }
    level.loudDb = Db(float(std::sqrt(best / window)));
    return level;
}

class SoundMixTest : public CoreTest {};

TEST_F(SoundMixTest, EverySoundPeaksBelowMinus3DbfsUnclippedAndWithin6DbOfTheOthers) {
    RegisterCropAssets(engine.resources());
    RegisterPathSounds();
    GameOptions::Sound(true);
    struct Sound {
        const char* name;
        float pitch;  // the highest it is played at
    };
    const Sound sounds[] = {{"Button", 1.0f},  {"Praise", 1.0f},     {"Win", 1.0f},    {"Lose", 1.0f},
                            {"NewBest", 1.0f}, {"RoundUp", 1.0f},    {"PickUp", 1.0f}, {"Turn", 1.0f},
                            {"FlyBack", 1.0f}, {"Place", 1.0f},      {"Grow", 1.6f},   {"Pop", 1.09f},
                            {"Match", 2.0f},   {"BombPickUp", 1.0f}, {"Refuse", 1.0f}, {"Hint", 1.0f},
                            {"Blast", 1.0f},   {"PathPick", 1.0f},   {"PathPutBack", 1.0f},
                            {"PathSwap", 1.0f}, {"PathConnect", 1.0f}, {"PathSolved", 1.0f}};
    // Each starts at the far end of its range, so the first sound measured replaces both.
    float loudest = -200.0f, quietest = 0.0f;
    std::string loudName, quietName;
    for (const Sound& s : sounds) {
        SCOPED_TRACE(s.name);
        const Level level = Measure(s.name, s.pitch);
        std::printf("%-11s peak %6.1f dBFS  loud %6.1f dB  clipped %d\n", s.name, level.peakDb, level.loudDb, level.clipped);
        EXPECT_LE(level.peakDb, -3.0f);
        EXPECT_EQ(level.clipped, 0);
        if (level.loudDb > loudest) loudest = level.loudDb, loudName = s.name;
        if (level.loudDb < quietest) quietest = level.loudDb, quietName = s.name;
    }
    EXPECT_LE(loudest - quietest, 6.0f) << loudName << " against " << quietName;
}

}  // namespace
