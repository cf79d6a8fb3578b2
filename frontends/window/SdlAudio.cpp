#include "frontends/window/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Log.h"

namespace frontend {

namespace {

void audioCallback(void* user, Uint8* stream, int bytes) {
    static_cast<SdlAudio*>(user)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

constexpr float kTau = 6.28318530718f;

// A sine sweep with a quick attack and an exponential decay.
void tone(std::vector<float>& out, float startSeconds, float seconds, float fromHz, float toHz, float gain) {
    const auto begin = static_cast<std::size_t>(startSeconds * SdlAudio::kSampleRate);
    const auto count = static_cast<std::size_t>(seconds * SdlAudio::kSampleRate);
    if (out.size() < begin + count) out.resize(begin + count, 0.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count);
        float hz = fromHz + (toHz - fromHz) * t;
        phase += kTau * hz / SdlAudio::kSampleRate;
        float envelope = std::min(1.0f, t * 40.0f) * std::exp(-4.0f * t);
        out[begin + i] += gain * envelope * std::sin(phase);
    }
}

}  // namespace

SdlAudio::~SdlAudio() { close(); }

bool SdlAudio::open() {
    if (device_) return true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        engine::logInfo(std::string("[window] no sound: ") + SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void SdlAudio::play(SampleBuffer samples, float volume, float pan, bool loop, std::uint64_t voice) {
    if (!samples || samples->empty()) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    pan = std::clamp(pan, -1.0f, 1.0f);
    std::lock_guard lock(mutex_);
    // Many short clips at once only make noise; the oldest gives way.
    if (voices_.size() >= 16) voices_.erase(voices_.begin());
    voices_.push_back({std::move(samples), 0, volume * std::min(1.0f, 1.0f - pan), volume * std::min(1.0f, 1.0f + pan),
                       loop, voice});
}

SampleBuffer SdlAudio::render(const engine::AudioClip& clip) {
    auto out = std::make_shared<std::vector<float>>();
    if (clip.isSynth()) {
        const auto& r = clip.recipe();
        const auto count = static_cast<std::size_t>(std::max(0.0f, r.duration) * kSampleRate);
        out->resize(count);
        float phase = 0.0f;
        std::uint32_t noise = 0x9E3779B9u;
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            const float u = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
            phase += (r.frequency + (r.endFrequency - r.frequency) * u) / kSampleRate;
            phase -= std::floor(phase);
            float v = 0.0f;
            switch (r.wave) {
                case engine::AudioClip::Wave::Sine: v = std::sin(kTau * phase); break;
                case engine::AudioClip::Wave::Square: v = phase < 0.5f ? 1.0f : -1.0f; break;
                case engine::AudioClip::Wave::Triangle: v = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
                case engine::AudioClip::Wave::Noise:
                    noise = noise * 1664525u + 1013904223u;
                    v = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
                    break;
            }
            float envelope = 1.0f;
            if (r.attack > 0.0f) envelope = std::min(envelope, t / r.attack);
            if (r.release > 0.0f) envelope = std::min(envelope, (r.duration - t) / r.release);
            (*out)[i] = v * r.volume * std::clamp(envelope, 0.0f, 1.0f);
        }
        return out;
    }
    // Recorded samples: mixed down to mono and resampled by nearest sample.
    const auto& in = clip.samples();
    const int channels = std::max(1, clip.channels());
    const std::size_t frames = in.size() / static_cast<std::size_t>(channels);
    if (frames == 0 || clip.sampleRate() <= 0) return out;
    const double step = static_cast<double>(clip.sampleRate()) / kSampleRate;
    const auto count = static_cast<std::size_t>(static_cast<double>(frames) / step);
    out->resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t f = std::min(frames - 1, static_cast<std::size_t>(static_cast<double>(i) * step));
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) sum += in[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        (*out)[i] = sum / static_cast<float>(channels);
    }
    return out;
}

void SdlAudio::play(const engine::AudioClip& clip, float volume, bool loop, std::uint64_t voice) {
    const std::string key = clip.name() + "#" + std::to_string(clip.length());
    SampleBuffer samples;
    for (const auto& [name, buffer] : rendered_) {
        if (name == key) samples = buffer;
    }
    if (!samples) {
        samples = render(clip);
        if (rendered_.size() >= 32) rendered_.erase(rendered_.begin());
        rendered_.emplace_back(key, samples);
    }
    play(std::move(samples), volume, 0.0f, loop, voice);
}

void SdlAudio::stop(std::uint64_t voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice && voice != 0; });
}

void SdlAudio::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void SdlAudio::setMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
    if (muted) voices_.clear();
}

bool SdlAudio::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

std::size_t SdlAudio::playingVoices() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void SdlAudio::mix(float* out, int frames) {
    std::memset(out, 0, static_cast<std::size_t>(frames) * 2 * sizeof(float));
    std::lock_guard lock(mutex_);
    if (muted_) return;
    for (Voice& v : voices_) {
        const auto& s = *v.samples;
        for (int i = 0; i < frames && v.position < s.size(); ++i) {
            out[2 * i] += s[v.position] * v.left;
            out[2 * i + 1] += s[v.position] * v.right;
            if (++v.position == s.size() && v.loop) v.position = 0;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.samples->size(); });
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

SampleBuffer SdlAudio::synthesize(Synth kind) {
    auto out = std::make_shared<std::vector<float>>();
    switch (kind) {
        case Synth::Pop: tone(*out, 0.0f, 0.12f, 900.0f, 300.0f, 0.5f); break;
        case Synth::Grow: tone(*out, 0.0f, 0.1f, 520.0f, 660.0f, 0.35f); tone(*out, 0.08f, 0.16f, 780.0f, 990.0f, 0.3f); break;
        case Synth::Click: tone(*out, 0.0f, 0.04f, 1500.0f, 1200.0f, 0.3f); break;
        case Synth::Win:
            tone(*out, 0.0f, 0.15f, 523.0f, 523.0f, 0.3f);
            tone(*out, 0.12f, 0.15f, 659.0f, 659.0f, 0.3f);
            tone(*out, 0.24f, 0.35f, 784.0f, 784.0f, 0.35f);
            break;
        case Synth::Fail: tone(*out, 0.0f, 0.4f, 400.0f, 200.0f, 0.35f); break;
    }
    return out;
}

}  // namespace frontend
