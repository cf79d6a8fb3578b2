#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

constexpr float kFadeSeconds = 0.005f;
constexpr float kLimiterCeiling = 0.89f;  // about -1 dB: room for the soft knee above it
constexpr float kLimiterReleaseSeconds = 0.15f;
constexpr float kKnee = 0.9f;

// Linear below the knee, bending smoothly towards 1 above it: the last guard
// against a peak the limiter's gain had no time to catch.
float softClip(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    const float over = (a - kKnee) / (1.0f - kKnee);
    const float bent = kKnee + (1.0f - kKnee) * std::tanh(over);
    return x < 0.0f ? -bent : bent;
}

}  // namespace

AudioMixer::AudioMixer(int sampleRate, std::size_t maxVoices)
    : sampleRate_(std::max(1, sampleRate)),
      maxVoices_(std::max<std::size_t>(1, maxVoices)),
      fadeStep_(1.0f / (kFadeSeconds * static_cast<float>(sampleRate_))),
      limiterRelease_(1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(sampleRate_)))) {
    voices_.reserve(maxVoices_ + 8);
}

void AudioMixer::start(Playing playing) {
    std::lock_guard lock(mutex_);
    if (muted_ && !playing.loop) return;  // a muted mix starts nothing it would drop at once
    // Past the limit the oldest sounding one-shot gives way, fading, not cut.
    std::size_t sounding = 0;
    for (const Playing& v : voices_) sounding += v.stopping ? 0 : 1;
    if (sounding >= maxVoices_) {
        for (Playing& v : voices_) {
            if (!v.stopping && !v.loop) {
                v.stopping = true;
                break;
            }
        }
    }
    voices_.push_back(std::move(playing));
}

void AudioMixer::play(Samples samples, const Voice& voice, int rate) {
    if (!samples || samples->empty()) return;
    if (!std::isfinite(voice.volume) || !std::isfinite(voice.pitch) || !std::isfinite(voice.pan)) return;
    Playing p;
    p.samples = std::move(samples);
    const float pitch = std::clamp(voice.pitch, 0.125f, 8.0f);
    p.step = static_cast<double>(pitch) * (rate > 0 ? static_cast<double>(rate) / sampleRate_ : 1.0);
    const float volume = std::clamp(voice.volume, 0.0f, 1.0f);
    const float pan = std::clamp(voice.pan, -1.0f, 1.0f);
    p.left = volume * std::min(1.0f, 1.0f - pan);
    p.right = volume * std::min(1.0f, 1.0f + pan);
    p.loop = voice.loop;
    p.id = voice.id;
    start(std::move(p));
}

void AudioMixer::play(const AudioClip& clip, float volume, bool loop, std::uint64_t voice) {
    if (clip.isSynth()) return;  // recipes are rendered into samples by whoever registers them
    Voice v;
    v.volume = volume;
    v.loop = loop;
    v.id = voice;
    play(clip.sharedSamples(), v, clip.sampleRate());
}

void AudioMixer::playPitched(const AudioClip& clip, float volume, float pitch, std::uint64_t voice) {
    if (clip.isSynth()) return;
    Voice v;
    v.volume = volume;
    v.pitch = pitch;
    v.id = voice;
    play(clip.sharedSamples(), v, clip.sampleRate());
}

void AudioMixer::stop(std::uint64_t voice) {
    if (voice == 0) return;
    std::lock_guard lock(mutex_);
    for (Playing& v : voices_) {
        if (v.id == voice) v.stopping = true;
    }
}

void AudioMixer::stopAll() {
    std::lock_guard lock(mutex_);
    for (Playing& v : voices_) v.stopping = true;
}

void AudioMixer::setMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
    // Nothing sounding: no fade to make, and a loop started next stays silent from its first sample.
    if (muted && voices_.empty()) master_ = 0.0f;
}

bool AudioMixer::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

std::size_t AudioMixer::playingVoices() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

bool AudioMixer::isPlaying(std::uint64_t voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [&](const Playing& v) { return v.id == voice && !v.stopping; });
}

// Adds one voice into `out`; false once it has ended.
bool AudioMixer::mixVoice(Playing& v, float* out, int frames) const {
    const std::vector<float>& s = *v.samples;
    const double size = static_cast<double>(s.size());
    const std::size_t last = s.size() - 1;
    for (int i = 0; i < frames; ++i) {
        if (v.position >= size) {
            if (!v.loop) return false;
            v.position -= size;
        }
        const auto index = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(index));
        // A loop wraps to its start between the last sample and the first.
        const float next = index < last ? s[index + 1] : (v.loop ? s[0] : 0.0f);
        float sample = s[index] + (next - s[index]) * frac;
        if (v.stopping) {
            v.fade -= fadeStep_;
            if (v.fade <= 0.0f) return false;
            sample *= v.fade;
        }
        out[2 * i] += sample * v.left;
        out[2 * i + 1] += sample * v.right;
        v.position += v.step;
    }
    return true;
}

void AudioMixer::limit(float* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        float& l = out[2 * i];
        float& r = out[2 * i + 1];
        // The gain drops at once to meet a peak and recovers slowly, so loud
        // moments duck smoothly instead of distorting.
        const float peak = std::max(std::fabs(l), std::fabs(r));
        const float wanted = peak * limiterGain_ > kLimiterCeiling ? kLimiterCeiling / peak : 1.0f;
        if (wanted < limiterGain_) limiterGain_ = wanted;
        else limiterGain_ += (wanted - limiterGain_) * limiterRelease_;
        l = softClip(l * limiterGain_);
        r = softClip(r * limiterGain_);
    }
}

void AudioMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::memset(out, 0, static_cast<std::size_t>(frames) * 2 * sizeof(float));
    std::lock_guard lock(mutex_);
    if (muted_ && master_ <= 0.0f) {
        // Silent: loops hold their place, everything else is gone.
        std::erase_if(voices_, [](const Playing& v) { return !v.loop || v.stopping; });
        limiterGain_ = 1.0f;
        return;
    }
    for (Playing& v : voices_) {
        if (!mixVoice(v, out, frames)) v.position = -1.0;  // ended: dropped below
    }
    std::erase_if(voices_, [](const Playing& v) { return v.position < 0.0; });
    const float target = muted_ ? 0.0f : 1.0f;
    if (master_ != target || target != 1.0f) {
        for (int i = 0; i < frames; ++i) {
            master_ = target > master_ ? std::min(target, master_ + fadeStep_) : std::max(target, master_ - fadeStep_);
            out[2 * i] *= master_;
            out[2 * i + 1] *= master_;
        }
    }
    limit(out, frames);
}

}  // namespace engine
