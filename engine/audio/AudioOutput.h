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
    virtual void stop(std::uint64_t voice) = 0;

    // The process's output, or nullptr (silent).
    static AudioOutput* current() { return current_; }
    static void setCurrent(AudioOutput* output) { current_ = output; }

private:
    static inline AudioOutput* current_ = nullptr;
};

}  // namespace engine
