#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace frontend {

// Mono samples at the device rate, shared by every voice that plays them.
using SampleBuffer = std::shared_ptr<const std::vector<float>>;

// Sound output through SDL: voices of short clips mixed into one stereo
// stream. Without an audio device it stays closed and plays nothing.
class SdlAudio {
public:
    static constexpr int kSampleRate = 48000;

    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Needs SDL's audio subsystem; false (logged, not an error) without a device.
    bool open();
    void close();
    bool isOpen() const { return device_ != 0; }

    void play(SampleBuffer samples, float volume = 1.0f, float pan = 0.0f);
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
    };

    std::uint32_t device_ = 0;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    bool muted_ = false;
};

}  // namespace frontend
