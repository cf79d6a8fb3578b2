#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"

namespace engine {

// A sound: recorded PCM samples, or a recipe the output synthesises (so the
// game ships small tones without sound files).
class AudioClip final : public Asset {
public:
    enum class Wave { Sine, Square, Triangle, Noise };

    struct Synth {
        Wave wave = Wave::Sine;
        float frequency = 440.0f;  // Hz at the start
        float endFrequency = 440.0f;  // Hz at the end (a sweep when different)
        float duration = 0.2f;     // seconds
        float volume = 0.5f;       // 0..1
        float attack = 0.01f;      // seconds of fade-in
        float release = 0.05f;     // seconds of fade-out
    };

    // Interleaved float samples in -1..1.
    static AudioClip fromSamples(std::string name, std::vector<float> samples, int sampleRate, int channels = 1);
    static AudioClip fromSynth(std::string name, Synth recipe);

    const std::string& name() const { return name_; }
    // Seconds; 0 for an empty or malformed clip.
    float length() const;
    bool isSynth() const { return synth_; }
    const Synth& recipe() const { return recipe_; }
    const std::vector<float>& samples() const { return *samples_; }
    // The same samples, shared: an output keeps them while a voice plays
    // even if the clip itself goes away.
    const std::shared_ptr<const std::vector<float>>& sharedSamples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

private:
    AudioClip() = default;

    std::string name_;
    bool synth_ = false;
    Synth recipe_;
    std::shared_ptr<const std::vector<float>> samples_ = std::make_shared<const std::vector<float>>();
    int sampleRate_ = 48000;
    int channels_ = 1;
};

}  // namespace engine
