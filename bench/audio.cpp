// Cost of mixing the game's sound: one 10 ms block (480 stereo frames at
// 48 kHz, what a device asks for about every 10 ms) with 16 voices playing,
// at their own pitch and as plain copies, the limiter included.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Synthesizer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = kRate / 100;

void MixBlock(benchmark::State& state) {
    const int voices = int(state.range(0));
    const bool pitched = state.range(1) != 0;
    engine::AudioMixer mixer(kRate, 32);
    std::vector<engine::AudioMixer::Samples> clips;
    for (int i = 0; i < voices; ++i) {
        engine::Synthesizer::Tone t;
        t.frequency = 200.0f + 40.0f * float(i);
        t.duration = 2.0f;
        t.volume = 0.3f;
        clips.push_back(std::make_shared<const std::vector<float>>(engine::Synthesizer::render({t}, kRate)));
        engine::AudioMixer::Voice v;
        v.loop = true;  // they play for the whole run
        v.pitch = pitched ? 1.0f + 0.05f * float(i) : 1.0f;
        v.pan = float(i % 3) - 1.0f;
        mixer.play(clips.back(), v, kRate);
    }
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        mixer.mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = double(mixer.playingVoices());
}
BENCHMARK(MixBlock)->Args({16, 1})->Args({16, 0})->Args({1, 0})->Unit(benchmark::kMicrosecond);

// Rendering every clip of a typical set at start-up, for scale: a 0.5 s chime.
void RenderChime(benchmark::State& state) {
    std::vector<engine::Synthesizer::Tone> tones(3);
    for (int i = 0; i < 3; ++i) {
        tones[std::size_t(i)].start = 0.05f * float(i);
        tones[std::size_t(i)].duration = 0.5f;
        tones[std::size_t(i)].overtone = 0.3f;
        tones[std::size_t(i)].decay = 0.25f;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine::Synthesizer::render(tones, kRate));
}
BENCHMARK(RenderChime)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
