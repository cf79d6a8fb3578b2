#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

// Where sounds go: the front-end's mixer. Without one everything is silent,
// and audio sources still keep time, so game logic behaves the same.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts a voice; `voice` identifies it for stop().
    virtual void play(const AudioClip& clip, float volume, bool loop, std::uint64_t voice) = 0;
    // A one-shot voice played `pitch` times faster (and higher); an output
    // that cannot shift pitch plays it as it is.
    virtual void playPitched(const AudioClip& clip, float volume, float pitch, std::uint64_t voice) {
        (void)pitch;
        play(clip, volume, false, voice);
    }
    virtual void stop(std::uint64_t voice) = 0;
    // The game's sound switch: a muted output is silent until unmuted.
    virtual void setMuted(bool muted) { (void)muted; }

    // The process's output, or nullptr (silent).
    static AudioOutput* current() { return current_; }
    static void setCurrent(AudioOutput* output) { current_ = output; }
    // A voice id no other voice of this process has had.
    static std::uint64_t newVoice() { return ++lastVoice_; }

private:
    static inline AudioOutput* current_ = nullptr;
    static inline std::uint64_t lastVoice_ = 0;
};

}  // namespace engine
