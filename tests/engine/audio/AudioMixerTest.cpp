/*
 * Tests a software audio mixer and the synthesizer that feeds it, by measuring the samples that
 * come out. Tone renders a mono clip, play starts it as a voice, Mix pulls stereo frames block by
 * block, and Peak and BiggestStep reduce the result to a level and a click measure. A voice
 * advances while Mix runs, so whatever a test plays, stops or mutes between two Mix calls falls on
 * a known frame.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Synthesizer.h"

namespace {

using engine::AudioMixer;
using engine::Synthesizer;

constexpr int kRate = 48000;

AudioMixer::Samples Tone(float hz, float seconds, float volume, Synthesizer::Wave wave = Synthesizer::Wave::Sine) {
    Synthesizer::Tone t;
    t.wave = wave;
    t.frequency = hz;
    t.duration = seconds;
    t.volume = volume;
    return std::make_shared<const std::vector<float>>(Synthesizer::render({t}, kRate));
}

// Interleaved stereo frames of the mixer's output.
std::vector<float> Mix(AudioMixer& mixer, int frames, int block = 480) {
    std::vector<float> out(std::size_t(frames) * 2);
    // The buffer offset is doubled because a frame holds two floats. The last block shrinks to
    // what is left: 1000 frames in blocks of 480 run as 480, 480 and 40.
    for (int done = 0; done < frames; done += block) mixer.mix(out.data() + 2 * done, std::min(block, frames - done));
    return out;
}

// from and to index floats, not frames, so frame n starts at 2n. The default end is the largest
// size_t, which the loop cuts down to the size.
float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = std::size_t(-1)) {
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

// The biggest jump between neighbouring samples of one channel: a click shows
// as a jump far above what the tones themselves make.
float BiggestStep(const std::vector<float>& s) {
    float step = 0.0f;
    // The sample two back is the same channel; the one just before belongs to the other side, and
    // a panned voice would read as a jump.
    for (std::size_t i = 2; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 2]));
    return step;
}

TEST(Synthesizer, ToneStartsAndEndsAtSilenceAndRendersTheSameEachTime) {
    Synthesizer::Tone noise;
    noise.wave = Synthesizer::Wave::Noise;
    noise.duration = 0.2f;
    noise.volume = 0.8f;
    noise.attack = 0.0f;   // asked for none: the synthesizer still fades
    noise.release = 0.0f;
    for (const Synthesizer::Tone& t : {noise, Synthesizer::Tone{}}) {
        const std::vector<float> a = Synthesizer::render({t}, kRate);
        ASSERT_EQ(a.size(), std::size_t(t.duration * kRate));
        EXPECT_LT(std::fabs(a.front()), 1e-3f);
        EXPECT_LT(std::fabs(a.back()), 1e-3f);
        EXPECT_GT(Peak(a), 0.3f);
        // Exact equality, so even noise has to come from a sequence that restarts with each
        // render.
        EXPECT_EQ(a, Synthesizer::render({t}, kRate));
    }
    EXPECT_NEAR(Synthesizer::noteHz(69.0f), 440.0f, 1e-3f);
    EXPECT_NEAR(Synthesizer::noteHz(81.0f), 880.0f, 1e-2f);
}

TEST(AudioMixer, ManyLoudVoicesStayInsideFullScaleWithoutHardClipping) {
    AudioMixer mixer(kRate, 24);
    for (int i = 0; i < 24; ++i) {
        AudioMixer::Voice v;
        v.volume = 1.0f;
        v.pan = float(i % 3) - 1.0f;
        mixer.play(Tone(220.0f + 30.0f * float(i), 0.5f, 1.0f, Synthesizer::Wave::Square), v, kRate);
    }
    const std::vector<float> out = Mix(mixer, kRate / 2);
    EXPECT_LE(Peak(out), 1.0f);
    EXPECT_GT(Peak(out), 0.8f) << "loud, not ducked to nothing";
    // Held at full scale for long stretches would mean hard clipping.
    const auto pinned = std::count_if(out.begin(), out.end(), [](float s) { return std::fabs(s) > 0.999f; });
    EXPECT_LT(pinned, 10);
}

TEST(AudioMixer, StopsMutesAndStolenVoicesFadeInsteadOfClicking) {
    const auto hum = Tone(300.0f, 2.0f, 0.8f);
    struct Case {
        const char* what;
        void (*cut)(AudioMixer&);
    };
    const Case cases[] = {
        {"stop", [](AudioMixer& m) { m.stop(7); }},
        {"stop all", [](AudioMixer& m) { m.stopAll(); }},
        {"mute", [](AudioMixer& m) { m.setMuted(true); }},
        {"voice stolen", [](AudioMixer& m) {
             AudioMixer::Voice quiet;
             quiet.volume = 0.0f;
             m.play(std::make_shared<const std::vector<float>>(48000, 0.0f), quiet, kRate);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Room for one voice, so the play in the last case has to take the hum's place. The
        // newcomer is silent, so what is heard afterwards is the hum's own fade.
        AudioMixer mixer(kRate, 1);
        AudioMixer::Voice v;
        v.id = 7;
        mixer.play(hum, v, kRate);
        // At 160 samples a cycle, 1000 frames end a quarter cycle past the sixth, near a crest,
        // where a cut would show most.
        std::vector<float> out = Mix(mixer, 1000, 1000);
        c.cut(mixer);
        const std::vector<float> after = Mix(mixer, 2400);
        // Joined so that the step across the cut itself is measured too.
        out.insert(out.end(), after.begin(), after.end());
        // A 300 Hz tone at 0.8 moves at most about 0.03 a sample; a cut would jump by up to 0.8.
        EXPECT_LT(BiggestStep(out), 0.05f);
        EXPECT_EQ(Peak(after, 2 * 480), 0.0f) << "silent within 10 ms";
    }
}

TEST(AudioMixer, MutedLoopsWaitAndComeBackWhileOneShotsAreRefused) {
    AudioMixer mixer(kRate);
    mixer.setMuted(true);
    AudioMixer::Voice loop;
    loop.loop = true;
    loop.id = 1;
    mixer.play(Tone(440.0f, 0.25f, 0.5f), loop, kRate);
    mixer.play(Tone(880.0f, 0.25f, 0.5f), AudioMixer::Voice{}, kRate);
    // One second is four passes of the 0.25 s loop, so the voice has to outlast its clip while
    // silent.
    EXPECT_EQ(Peak(Mix(mixer, kRate)), 0.0f) << "silent from the first sample";
    EXPECT_EQ(mixer.playingVoices(), 1u);
    mixer.setMuted(false);
    const std::vector<float> back = Mix(mixer, kRate);
    EXPECT_GT(Peak(back), 0.3f);
    EXPECT_LT(BiggestStep(back), 0.05f) << "faded in";
    EXPECT_TRUE(mixer.isPlaying(1));
}

TEST(AudioMixer, PitchPlaysFasterAndResamplesOtherRates) {
    const auto beep = Tone(500.0f, 0.1f, 0.5f);  // 4800 samples
    struct Case {
        float pitch;
        int rate;
        int frames;  // output frames until the voice has ended
    };
    for (const Case& c : {Case{1.0f, kRate, 4800}, Case{2.0f, kRate, 2400}, Case{0.5f, kRate, 9600},
                          Case{1.0f, kRate / 2, 9600}}) {
        SCOPED_TRACE(c.pitch);
        AudioMixer mixer(kRate);
        AudioMixer::Voice v;
        v.pitch = c.pitch;
        mixer.play(beep, v, c.rate);
        // The expected length is 4800 / pitch * kRate / rate. Ten frames before it the voice must
        // still be there, and the next 20 frames carry the mix ten past it.
        Mix(mixer, c.frames - 10, 10);
        EXPECT_EQ(mixer.playingVoices(), 1u);
        Mix(mixer, 20, 10);
        EXPECT_EQ(mixer.playingVoices(), 0u);
    }
}

TEST(AudioMixer, PlaysSampleClipsAndSkipsRecipesAndBadInput) {
    AudioMixer mixer(kRate);
    const auto clip = engine::AudioClip::fromSamples("beep", *Tone(600.0f, 0.05f, 0.5f), kRate);
    mixer.playPitched(clip, 1.0f, 1.5f, 3);
    EXPECT_TRUE(mixer.isPlaying(3));
    mixer.play(engine::AudioClip::fromSynth("recipe", {}), 1.0f, false, 4);
    EXPECT_FALSE(mixer.isPlaying(4)) << "a recipe is rendered by whoever registers it";
    AudioMixer::Voice nan;
    nan.volume = std::nanf("");
    mixer.play(Tone(600.0f, 0.05f, 0.5f), nan, kRate);
    mixer.play(nullptr, AudioMixer::Voice{}, kRate);
    // Nothing was mixed in between, so the clip under id 3 cannot have ended and is the one voice
    // counted.
    EXPECT_EQ(mixer.playingVoices(), 1u);
}

}  // namespace
