#include "garden/CropSounds.h"

#include <algorithm>
#include <cmath>

#include "core/GameSound.h"

namespace {

using Tone = engine::Synthesizer::Tone;
using Wave = engine::Synthesizer::Wave;

float Hz(float note) { return engine::Synthesizer::noteHz(note); }

Tone Blip(float start, float fromHz, float toHz, float duration, float volume, float decay) {
    Tone t;
    t.start = start;
    t.frequency = fromHz;
    t.endFrequency = toHz;
    t.duration = duration;
    t.volume = volume;
    t.attack = 0.003f;
    t.decay = decay;
    t.release = std::min(0.03f, duration * 0.4f);
    return t;
}

Tone Noise(float start, float duration, float volume, float lowpass, float decay, unsigned seed) {
    Tone t;
    t.wave = Wave::Noise;
    t.start = start;
    t.duration = duration;
    t.volume = volume;
    t.lowpass = lowpass;
    t.attack = 0.002f;
    t.decay = decay;
    t.release = std::min(0.05f, duration * 0.4f);
    t.seed = seed;
    return t;
}

// The tones made louder or softer together: every sound is mixed to about
// the same short-term loudness, so none stands out or hides.
std::vector<Tone> Gain(std::vector<Tone> tones, float gain) {
    for (Tone& t : tones) t.volume *= gain;
    return tones;
}

}  // namespace

std::vector<Tone> CropTurnTones() {
    Tone tick = Blip(0.0f, 880.0f, 620.0f, 0.08f, 0.3f, 0.03f);
    Tone swish = Noise(0.0f, 0.09f, 0.05f, 3000.0f, 0.04f, 7);
    return {tick, swish};
}

float GrowPitch(int stage) { return std::exp2(2.0f * float(std::clamp(stage, 2, 6) - 2) / 12.0f); }

float MatchPitch(int groupSize) { return std::exp2(float(std::clamp(groupSize, 3, 15) - 3) / 12.0f); }

void RegisterCropSounds() {
    GameSound::Register("PickUp", {Blip(0.0f, 420.0f, 700.0f, 0.09f, 0.22f, 0.05f),
                                   Blip(0.0f, 840.0f, 1400.0f, 0.07f, 0.06f, 0.03f)});
    GameSound::Register("Turn", CropTurnTones());
    GameSound::Register("FlyBack", Gain({Noise(0.0f, 0.3f, 0.08f, 1500.0f, 0.12f, 3),
                                         Blip(0.0f, 700.0f, 350.0f, 0.25f, 0.12f, 0.1f)},
                                        1.78f));
    {
        // Two soft thuds into soil with a woody knock on top.
        Tone thud = Blip(0.0f, 180.0f, 90.0f, 0.16f, 0.45f, 0.06f);
        Tone knock = Blip(0.0f, 620.0f, 520.0f, 0.07f, 0.12f, 0.025f);
        knock.wave = Wave::Triangle;
        GameSound::Register("Place", Gain({thud, knock, Noise(0.0f, 0.08f, 0.08f, 1200.0f, 0.03f, 5)}, 0.79f));
    }
    {
        // A rising bubbly chirp with a bell on its end.
        Tone rise = Blip(0.0f, Hz(67), Hz(74), 0.16f, 0.2f, 0.12f);
        rise.overtone = 0.25f;
        Tone bell = Blip(0.07f, Hz(79), Hz(79), 0.4f, 0.14f, 0.18f);
        bell.overtone = 0.3f;
        GameSound::Register("Grow", {rise, bell});
    }
    {
        // A round pop: a fast falling sine burst and a short puff.
        Tone pop = Blip(0.0f, 900.0f, 220.0f, 0.12f, 0.4f, 0.045f);
        GameSound::Register("Pop", {pop, Noise(0.0f, 0.06f, 0.12f, 5000.0f, 0.015f, 9)});
    }
    {
        Tone a = Blip(0.0f, Hz(72), 0.0f, 0.5f, 0.16f, 0.25f);
        Tone b = Blip(0.05f, Hz(76), 0.0f, 0.5f, 0.14f, 0.25f);
        Tone c = Blip(0.1f, Hz(79), 0.0f, 0.6f, 0.14f, 0.3f);
        for (Tone* t : {&a, &b, &c}) t->overtone = 0.35f;
        GameSound::Register("Match", {a, b, c});
    }
    GameSound::Register("BombPickUp", Gain({Noise(0.0f, 0.35f, 0.1f, 6000.0f, 0.2f, 11),
                                            Blip(0.0f, 300.0f, 500.0f, 0.12f, 0.15f, 0.06f)},
                                           1.41f));
    {
        Tone a = Blip(0.0f, 240.0f, 230.0f, 0.1f, 0.25f, 0.05f);
        Tone b = Blip(0.12f, 200.0f, 190.0f, 0.14f, 0.25f, 0.06f);
        a.wave = b.wave = Wave::Square;
        a.lowpass = b.lowpass = 1400.0f;
        GameSound::Register("Refuse", {a, b});
    }
    {
        // A lesson appears: two soft rising bell notes, under the taps.
        Tone a = Blip(0.0f, Hz(76), Hz(76), 0.25f, 0.12f, 0.12f);
        Tone b = Blip(0.09f, Hz(83), Hz(83), 0.35f, 0.1f, 0.16f);
        a.wave = b.wave = Wave::Triangle;
        GameSound::Register("Hint", Gain({a, b}, 2.0f));
    }
    {
        // A deep boom: a falling sine under low rumbling noise, with a crackle.
        Tone boom = Blip(0.0f, 110.0f, 38.0f, 0.9f, 0.6f, 0.25f);
        GameSound::Register("Blast", Gain({boom, Noise(0.0f, 1.0f, 0.5f, 500.0f, 0.3f, 13),
                                           Noise(0.0f, 0.25f, 0.15f, 4000.0f, 0.06f, 17)},
                                          0.4f));
    }
}
