/*
 * Builds the puzzle's clips from synthesized tones and registers them under the names that
 * gameplay code plays. Tones in one list are layered by their start times, so a clip can be a
 * chord, a run or both.
 */
#include "pathpuzzle/PathSounds.h"

#include <algorithm>

#include "core/GameSound.h"
#include "engine/audio/Synthesizer.h"

namespace {

using Tone = engine::Synthesizer::Tone;
using Wave = engine::Synthesizer::Wave;

// The pitch runs from `note` to `toNote`; equal values hold it steady. The release is capped at
// 0.4 of the duration so that it fits inside short tones: 0.06 gives 0.024, while 0.125 and longer
// give 0.05.
Tone Note(float start, float note, float toNote, float duration, float volume, float decay, Wave wave = Wave::Sine) {
    Tone t;
    t.wave = wave;
    t.start = start;
    t.frequency = engine::Synthesizer::noteHz(note);
    t.endFrequency = engine::Synthesizer::noteHz(toNote);
    t.duration = duration;
    t.volume = volume;
    t.attack = 0.004f;
    t.decay = decay;
    t.release = std::min(0.05f, duration * 0.4f);
    return t;
}

}  // namespace

void RegisterPathSounds() {
    // Wooden blocks: a rising knock to lift, a falling one to set down.
    GameSound::Register("PathPick", {Note(0.0f, 69, 76, 0.1f, 0.3f, 0.05f, Wave::Triangle),
                                     Note(0.0f, 81, 88, 0.06f, 0.08f, 0.03f)});
    GameSound::Register("PathPutBack", {Note(0.0f, 76, 69, 0.1f, 0.3f, 0.05f, Wave::Triangle),
                                        Note(0.0f, 88, 81, 0.06f, 0.08f, 0.03f)});
    {
        // Filled in by hand because `Note` sets neither a lowpass nor a seed.
        Tone whoosh;
        whoosh.wave = Wave::Noise;
        whoosh.duration = 0.5f;
        whoosh.volume = 0.18f;
        whoosh.lowpass = 1800.0f;
        whoosh.attack = 0.15f;
        whoosh.decay = 0.25f;
        whoosh.release = 0.1f;
        whoosh.seed = 21;
        GameSound::Register("PathSwap", {whoosh, Note(0.0f, 62, 67, 0.45f, 0.22f, 0.3f, Wave::Triangle)});
    }
    GameSound::Register("PathConnect", {Note(0.0f, 79, 79, 0.3f, 0.2f, 0.15f), Note(0.08f, 86, 86, 0.35f, 0.15f, 0.2f)});
    // The starts are 0.1 apart, and the last two tones begin together at 0.3 and ring until 1.2.
    GameSound::Register("PathSolved", {Note(0.0f, 72, 72, 0.5f, 0.12f, 0.25f), Note(0.1f, 76, 76, 0.5f, 0.12f, 0.25f),
                                       Note(0.2f, 79, 79, 0.5f, 0.12f, 0.25f), Note(0.3f, 84, 84, 0.9f, 0.14f, 0.5f),
                                       Note(0.3f, 88, 88, 0.9f, 0.06f, 0.5f)});
}
