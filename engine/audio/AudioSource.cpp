/*
 * Plays and stops a clip on the current output while keeping its own clock. Playing state and
 * elapsed time come from engine time, not the output, so they work without one. Each play() takes
 * a new voice id, which stop() hands back.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioOutput.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

namespace engine {

double AudioSource::now() { return Engine::exists() ? Engine::current().time().time : 0.0; }

void AudioSource::setVolume(float volume) {
    if (!std::isfinite(volume)) {
        logError("AudioSource::setVolume: refused a non-finite volume on \"" + object().name() + "\"");
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::play() {
    if (!clip_) {
        logWarning("AudioSource::play: \"" + object().name() + "\" has no clip");
        return;
    }
    // Must come before voice_ is replaced, as it ends the earlier voice by its id.
    stop();
    started_ = true;
    startTime_ = now();
    voice_ = AudioOutput::newVoice();
    if (AudioOutput* out = AudioOutput::current()) out->play(*clip_, volume_, loop_, voice_);
}

void AudioSource::stop() {
    if (!started_) return;
    started_ = false;
    if (AudioOutput* out = AudioOutput::current()) out->stop(voice_);
}

float AudioSource::time() const { return started_ ? static_cast<float>(now() - startTime_) : 0.0f; }

bool AudioSource::isPlaying() const {
    if (!started_ || !clip_) return false;
    // started_ stays set after a clip runs out, so time() keeps counting until stop().
    return loop_ || now() - startTime_ < static_cast<double>(clip_->length());
}

}  // namespace engine
