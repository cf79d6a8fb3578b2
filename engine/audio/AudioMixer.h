#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

// Mixes many voices of mono clips into one interleaved stereo stream at a
// fixed rate. Voices may be shifted in pitch and panned. The mix never
// clips and never clicks: stopped, stolen and muted voices fade out over a
// few milliseconds, and a peak limiter with a soft knee keeps the sum inside
// -1..1 however many voices play at once. The game thread plays and stops
// voices while the device thread calls mix(); a mutex guards the voices.
class AudioMixer final : public AudioOutput {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    struct Voice {
        float volume = 1.0f;
        float pitch = 1.0f;  // playback speed: 2 is an octave up
        float pan = 0.0f;    // -1 left .. 1 right
        bool loop = false;
        std::uint64_t id = 0;  // 0: cannot be stopped on its own
    };

    explicit AudioMixer(int sampleRate = 48000, std::size_t maxVoices = 24);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int sampleRate() const { return sampleRate_; }

    // `rate` is the samples' own rate (resampled while mixing).
    void play(Samples samples, const Voice& voice, int rate = 0);
    void play(const AudioClip& clip, float volume, bool loop, std::uint64_t voice) override;
    void playPitched(const AudioClip& clip, float volume, float pitch, std::uint64_t voice) override;
    // Fades the voice out (a few milliseconds) and drops it.
    void stop(std::uint64_t voice) override;
    void stopAll();

    // The sound switch: the whole mix fades to silence within a few
    // milliseconds; one-shot voices are dropped, loops wait silently and come
    // back where they left off when the sound is switched on again.
    void setMuted(bool muted) override;
    bool muted() const;

    // Mixes `frames` stereo frames into `out` (overwriting it).
    void mix(float* out, int frames);
    // Voices still sounding (fading voices included).
    std::size_t playingVoices() const;
    bool isPlaying(std::uint64_t voice) const;

private:
    struct Playing {
        Samples samples;
        double position = 0.0;
        double step = 1.0;
        float left = 1.0f, right = 1.0f;
        float fade = 1.0f;       // 1 while sounding, falls to 0 when stopped
        bool stopping = false;
        bool loop = false;
        std::uint64_t id = 0;
    };

    void start(Playing playing);
    bool mixVoice(Playing& v, float* out, int frames) const;
    void limit(float* out, int frames);

    int sampleRate_;
    std::size_t maxVoices_;
    float fadeStep_;      // per sample, for stops and the mute
    float limiterRelease_;  // per-sample recovery of the limiter's gain
    mutable std::mutex mutex_;
    std::vector<Playing> voices_;
    bool muted_ = false;
    float master_ = 1.0f;  // the mute's fade
    float limiterGain_ = 1.0f;
};

}  // namespace engine
