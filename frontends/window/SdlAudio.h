#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace frontend {

// Mono samples at the device rate, shared by every voice that plays them.
using SampleBuffer = std::shared_ptr<const std::vector<float>>;

// Sound output through SDL: voices of short clips mixed into one stereo
// stream. Without an audio device it stays closed and plays nothing.
class SdlAudio final : public engine::AudioOutput {
public:
    static constexpr int kSampleRate = 48000;

    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Needs SDL's audio subsystem; false (logged, not an error) without a device.
    bool open();
    void close();
    bool isOpen() const { return device_ != 0; }

    void play(SampleBuffer samples, float volume = 1.0f, float pan = 0.0f, bool loop = false, std::uint64_t voice = 0);
    // The engine's audio sources play through here; clips become mono
    // samples at the device rate (synth recipes rendered once per clip).
    void play(const engine::AudioClip& clip, float volume, bool loop, std::uint64_t voice) override;
    void stop(std::uint64_t voice) override;
    static SampleBuffer render(const engine::AudioClip& clip);
    void stopAll();
    // The game's sound switch: muted output keeps running silently.
    void setMuted(bool muted);
    bool muted() const;

    // Mixes `frames` stereo frames into `out` (the device callback's work;
    // callable directly to check the mix).
    void mix(float* out, int frames);
    std::size_t playingVoices() const;

    // Short synthesized clips: a pop, a rising growth chime, a click, a win jingle.
    enum class Synth { Pop, Grow, Click, Win, Fail };
    static SampleBuffer synthesize(Synth kind);

private:
    struct Voice {
        SampleBuffer samples;
        std::size_t position = 0;
        float left = 1.0f, right = 1.0f;
        bool loop = false;
        std::uint64_t id = 0;
    };
    std::vector<std::pair<std::string, SampleBuffer>> rendered_;  // a few recent clips by name and length

    std::uint32_t device_ = 0;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    bool muted_ = false;
};

}  // namespace frontend
