/*
 * Renders lists of tones into mono float samples. Each tone is added into one shared buffer that
 * grows to fit, so tones may overlap, and the sum is not clamped. For each sample the pitch is
 * stepped, a wave value taken, the overtone added, and the result low-pass filtered and scaled by
 * volume and envelope. A clip's recipe is first turned into a single tone.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTau = 6.28318530718f;

// A square or saw with its edges rounded: the first few harmonics only, so
// the tone stays soft at every pitch and nothing aliases.
float softSquare(float phase) {
    const float x = kTau * phase;
    return (std::sin(x) + std::sin(3.0f * x) / 3.0f + std::sin(5.0f * x) / 5.0f) * 0.9f;
}

float softSaw(float phase) {
    const float x = kTau * phase;
    return (std::sin(x) - std::sin(2.0f * x) / 2.0f + std::sin(3.0f * x) / 3.0f - std::sin(4.0f * x) / 4.0f) * 0.6f;
}

float wave(Synthesizer::Wave w, float phase, unsigned& noise) {
    switch (w) {
        case Synthesizer::Wave::Sine: return std::sin(kTau * phase);
        // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
        case Synthesizer::Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Synthesizer::Wave::Square: return softSquare(phase);
        case Synthesizer::Wave::Saw: return softSaw(phase);
        case Synthesizer::Wave::Noise:
            // Unsigned overflow wraps by definition. The top 24 bits fit a float exactly and map
            // to -1 up to just below 1.
            noise = noise * 1664525u + 1013904223u;
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }
    return 0.0f;
}

// Attack ramp, exponential decay, raised-cosine release: 0..1.
float envelope(const Synthesizer::Tone& t, float at) {
    // The 2 ms floor keeps a zero attack from starting the tone at full level.
    const float attack = std::max(t.attack, 0.002f);
    // Capped at the duration, so a 0.1 s tone with a 0.5 s release fades over its whole length.
    const float release = std::min(std::max(t.release, 0.003f), t.duration);
    float e = at < attack ? at / attack : 1.0f;
    if (t.decay > 0.0f && at > attack) e *= std::exp(-(at - attack) / t.decay);
    const float left = t.duration - at;
    if (left < release) e *= 0.5f - 0.5f * std::cos(3.14159265f * std::max(0.0f, left) / release);
    return e;
}

void addTone(std::vector<float>& out, const Synthesizer::Tone& t, int rate) {
    // Negated comparisons, so NaN is rejected along with values out of range.
    if (!(t.duration > 0.0f) || !(t.start >= 0.0f) || !(t.frequency > 0.0f)) return;
    const auto begin = static_cast<std::size_t>(t.start * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(t.duration * static_cast<float>(rate));
    if (out.size() < begin + count) out.resize(begin + count, 0.0f);
    const float end = t.endFrequency > 0.0f ? t.endFrequency : t.frequency;
    // The pitch glides by equal ratios: from 440 to 880 Hz, the midpoint is about 622 Hz, not 660.
    const float glide = std::log(end / t.frequency);
    const float dt = 1.0f / static_cast<float>(rate);
    // Coefficient of a one-pole low-pass filter; at 1 the filter passes its input unchanged.
    const float smoothing = t.lowpass > 0.0f ? 1.0f - std::exp(-kTau * t.lowpass * dt) : 1.0f;
    unsigned noise = t.seed * 2654435761u + 12345u;
    float phase = 0.0f, phase2 = 0.0f, filtered = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float at = static_cast<float>(i) * dt;
        const float u = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        float hz = t.frequency * std::exp(glide * u);
        // Depth is in semitones: 12 would swing the pitch an octave each way.
        if (t.vibratoDepth > 0.0f) hz *= std::exp2(t.vibratoDepth / 12.0f * std::sin(kTau * t.vibratoHz * at));
        phase += hz * dt;
        // Wrapped to 0..1, which the triangle formula relies on and which keeps float precision in
        // long tones.
        phase -= std::floor(phase);
        phase2 += 2.0f * hz * dt;
        phase2 -= std::floor(phase2);
        float v = wave(t.wave, phase, noise);
        if (t.overtone > 0.0f) v += t.overtone * std::sin(kTau * phase2);
        filtered += smoothing * (v - filtered);
        out[begin + i] += t.volume * envelope(t, at) * filtered;
    }
}

}  // namespace

std::vector<float> Synthesizer::render(const std::vector<Tone>& tones, int sampleRate) {
    std::vector<float> out;
    if (sampleRate <= 0) return out;
    for (const Tone& t : tones) addTone(out, t, sampleRate);
    return out;
}

AudioClip Synthesizer::clip(std::string name, const std::vector<Tone>& tones, int sampleRate) {
    return AudioClip::fromSamples(std::move(name), render(tones, sampleRate), sampleRate, 1);
}

std::vector<float> Synthesizer::render(const AudioClip::Synth& r, int sampleRate) {
    Tone t;
    switch (r.wave) {
        case AudioClip::Wave::Sine: t.wave = Wave::Sine; break;
        case AudioClip::Wave::Square: t.wave = Wave::Square; break;
        case AudioClip::Wave::Triangle: t.wave = Wave::Triangle; break;
        case AudioClip::Wave::Noise: t.wave = Wave::Noise; break;
    }
    t.duration = r.duration;
    t.frequency = r.frequency;
    t.endFrequency = r.endFrequency;
    t.volume = r.volume;
    t.attack = r.attack;
    t.release = r.release;
    return render(std::vector<Tone>{t}, sampleRate);
}

// Twelve notes double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
float Synthesizer::noteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

}  // namespace engine
