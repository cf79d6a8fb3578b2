#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

// Plays a clip. Whether it is playing follows game time: from play() for the
// clip's length (for ever when looping), so a paused engine keeps the sound
// "playing" and tests can step through it.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    // Starts the clip from the beginning (restarting it if it plays). No clip:
    // reported and nothing plays.
    void play();
    void stop();
    bool isPlaying() const;
    // Seconds since play(), 0 when stopped.
    float time() const;

protected:
    void onDisable() override { stop(); }

private:
    static double now();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool started_ = false;
    double startTime_ = 0.0;
    std::uint64_t voice_ = 0;
};

}  // namespace engine
