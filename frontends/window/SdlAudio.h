#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace frontend {

// Mono samples at the device rate, shared by every voice that plays them.
using SampleBuffer = std::shared_ptr<const std::vector<float>>;

// Sound output through SDL: the engine's mixer fed to an audio device of
// 48 kHz float stereo, in blocks of 512 frames (about 11 ms, so a sound
// starts within a frame or so of the moment the game plays it). Without an
// audio device it stays closed and plays nothing; SDL's "disk" driver
// (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=out.raw) records the stream.
class SdlAudio final {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kBlockFrames = 512;

    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Needs SDL's audio subsystem; false (logged, not an error) without a
    // device. `muted` is the sound switch as it stands before the first sound.
    bool open(bool muted = false);
    void close();
    bool isOpen() const { return device_ != 0; }

    // What the engine's audio sources and the game's sounds play through.
    engine::AudioMixer& mixer() { return mixer_; }

    void play(SampleBuffer samples, float volume = 1.0f, float pan = 0.0f, bool loop = false, std::uint64_t voice = 0);
    void stopAll() { mixer_.stopAll(); }
    // The game's sound switch: muted output keeps running silently.
    void setMuted(bool muted) { mixer_.setMuted(muted); }
    bool muted() const { return mixer_.muted(); }

    // Mixes `frames` stereo frames into `out` (the device callback's work;
    // callable directly to check the mix).
    void mix(float* out, int frames) { mixer_.mix(out, frames); }
    std::size_t playingVoices() const { return mixer_.playingVoices(); }

private:
    std::uint32_t device_ = 0;
    engine::AudioMixer mixer_{kSampleRate};
};

}  // namespace frontend
