/*
 * Builds clips from PCM samples or a synth recipe and reports their length. Malformed rates,
 * channel counts or durations are logged and give a silent clip that keeps its name.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Log.h"

namespace engine {

AudioClip AudioClip::fromSamples(std::string name, std::vector<float> samples, int sampleRate, int channels) {
    AudioClip clip;
    clip.name_ = std::move(name);
    if (sampleRate <= 0 || channels <= 0) {
        logError("AudioClip::fromSamples: \"" + clip.name_ + "\" has sample rate " + std::to_string(sampleRate) +
                 " and " + std::to_string(channels) + " channels; kept silent");
        // The defaults stay in place: no samples, 48000 Hz and one channel, so length() gives 0
        // without dividing by zero.
        return clip;
    }
    clip.samples_ = std::make_shared<const std::vector<float>>(std::move(samples));
    clip.sampleRate_ = sampleRate;
    clip.channels_ = channels;
    return clip;
}

AudioClip AudioClip::fromSynth(std::string name, Synth recipe) {
    AudioClip clip;
    clip.name_ = std::move(name);
    clip.synth_ = true;
    if (!std::isfinite(recipe.duration) || recipe.duration < 0.0f) {
        logError("AudioClip::fromSynth: \"" + clip.name_ + "\" has duration " + std::to_string(recipe.duration) +
                 "; kept silent");
        recipe.duration = 0.0f;
    }
    clip.recipe_ = recipe;
    return clip;
}

float AudioClip::length() const {
    if (synth_) return recipe_.duration;
    // Samples are interleaved: 96000 of them in stereo at 48000 Hz are 48000 frames, or one
    // second.
    const std::size_t frames = samples_->size() / static_cast<std::size_t>(channels_);
    return static_cast<float>(static_cast<double>(frames) / sampleRate_);
}

}  // namespace engine
