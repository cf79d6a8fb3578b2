#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Renders short sounds and music from a list of tones, so the game ships no
// sound files. Every tone starts and ends with a fade (at least a few
// milliseconds), so a rendered clip never clicks where it begins or stops.
// Rendering is deterministic: the noise source is seeded per tone.
class Synthesizer {
public:
    enum class Wave {
        Sine,
        Triangle,
        Square,  // softened: the edges are rounded so it buzzes rather than hisses
        Saw,     // softened the same way
        Noise,   // white noise; pair it with `lowpass` for thumps and whooshes
    };

    struct Tone {
        Wave wave = Wave::Sine;
        float start = 0.0f;          // seconds into the clip
        float duration = 0.2f;       // seconds, release included
        float frequency = 440.0f;    // Hz at the start
        float endFrequency = 0.0f;   // Hz at the end, an exponential glide; 0 keeps `frequency`
        float volume = 0.5f;         // peak amplitude, 0..1
        float attack = 0.005f;       // seconds of fade-in (at least 2 ms)
        float decay = 0.0f;          // seconds of exponential fall after the attack; 0 holds the level
        float release = 0.03f;       // seconds of fade-out at the end (at least 3 ms)
        float overtone = 0.0f;       // level of the octave above, for bell and pluck colours
        float vibratoHz = 0.0f;      // pitch wobble rate
        float vibratoDepth = 0.0f;   // pitch wobble in semitones
        float lowpass = 0.0f;        // one-pole low-pass cut-off in Hz; 0 leaves the tone bright
        unsigned seed = 1;           // the noise's seed
    };

    // Mono samples at `sampleRate`, as long as the latest tone's end.
    static std::vector<float> render(const std::vector<Tone>& tones, int sampleRate);
    // A clip of the rendered tones, mono at `sampleRate`.
    static AudioClip clip(std::string name, const std::vector<Tone>& tones, int sampleRate = 48000);
    // The old single-recipe form of a synthesised clip.
    static std::vector<float> render(const AudioClip::Synth& recipe, int sampleRate);

    // The frequency of a MIDI note number (69 is A4, 440 Hz).
    static float noteHz(float midiNote);
};

}  // namespace engine
