/*
 * Turns lists of tones into audio clips, once per name, and plays them on the engine's current
 * output. Tones enter a shared registry through Register; a clip is rendered on demand by Clip, or
 * ahead of time by a worker whose results BackgroundPending moves into the registry. Play fetches
 * its one-shot effects through Clip, while the component's onUpdate waits for the worker, follows
 * changes of output and starts the music loop. The registry has no lock, so the calls that touch
 * it belong on one thread.
 */
#include "core/GameSound.h"

#include <chrono>
#include <future>
#include <map>
#include <set>
#include <utility>

#include "core/GameOptions.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace {

using Tone = engine::Synthesizer::Tone;
using Wave = engine::Synthesizer::Wave;

// Clip and the worker both render at this rate, so a clip comes out the same by either path.
constexpr int kRate = 48000;
// Shortest gap between two starts of the same name, measured in engine time by Play.
constexpr double kRepeatSeconds = 0.03;
// Headroom: a placement, its chime and the music together stay under the limiter.
constexpr float kEffectsVolume = 0.7f;
// Handed to the output as it is; kEffectsVolume scales only what goes through Play.
constexpr float kMusicVolume = 0.4f;

// The tones stay after rendering, and a null clip is what marks an entry as still to be rendered.
struct Entry {
    std::vector<Tone> tones;
    std::shared_ptr<engine::AudioClip> clip;  // rendered on first need
};

std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> registry;
    return registry;
}

using RenderedClips = std::vector<std::pair<std::string, engine::AudioClip>>;
// The worker's clips; it reads only its own copy of the tones.
std::future<RenderedClips>& Background() {
    // Valid only while a job is out: empty before the first one and again after get(). A future
    // from std::async waits in its destructor, so leaving the process early still waits for the
    // worker.
    static std::future<RenderedClips> background;
    return background;
}

// Notes count in semitones, 12 to the octave: 60, 64, 67 is the C chord of the music.
float Hz(float note) { return engine::Synthesizer::noteHz(note); }

// A soft bell: a sine with a quieter octave, struck and fading.
Tone Bell(float start, float note, float volume, float decay = 0.25f, float duration = 0.6f) {
    Tone t;
    t.start = start;
    t.frequency = Hz(note);
    t.volume = volume;
    t.overtone = 0.3f;
    t.attack = 0.004f;
    t.decay = decay;
    t.duration = duration;
    t.release = 0.08f;
    return t;
}

// The background loop: a slow C - Am - F - G progression at 90 beats a
// minute, a soft pad, a plucked arpeggio and a round bass. Every tone ends
// inside the loop, so the wrap is seamless and never clicks.
std::vector<Tone> Music() {
    std::vector<Tone> tones;
    constexpr float kBeat = 60.0f / 90.0f;
    const float chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const float bass[4] = {36, 33, 29, 31};
    const int arp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int bar = 0; bar < 8; ++bar) {
        // Each chord holds for two bars, so bars 0 and 1 share the first one and bars 6 and 7 the
        // last.
        const auto& chord = chords[bar / 2];
        const float barStart = float(bar) * 4.0f * kBeat;
        // The pad spans both bars of its chord (8 beats less 0.02 s, about 5.31 s), so only the
        // even bar starts one.
        if (bar % 2 == 0) {
            for (float note : chord) {
                Tone pad;
                pad.wave = Wave::Triangle;
                pad.start = barStart;
                pad.duration = 8.0f * kBeat - 0.02f;
                pad.frequency = Hz(note);
                pad.volume = 0.045f;
                pad.attack = 0.6f;
                pad.release = 1.0f;
                pad.lowpass = 900.0f;
                pad.vibratoHz = 4.5f;
                pad.vibratoDepth = 0.06f;
                tones.push_back(pad);
            }
        }
        for (int step = 0; step < 8; ++step) {
            // The arpeggio runs an octave above the pad in half-beat steps of a third of a second;
            // over the C chord it begins 72, 76, 79, 76.
            const float note = chord[arp[step]] + 12.0f;
            Tone pluck = Bell(barStart + float(step) * kBeat * 0.5f, note, step % 2 == 0 ? 0.07f : 0.05f, 0.16f, 0.45f);
            tones.push_back(pluck);
        }
        // Two bass notes a bar, each stopping 0.02 s before the next begins.
        for (int beat : {0, 2}) {
            Tone b;
            b.start = barStart + float(beat) * kBeat;
            b.frequency = Hz(bass[bar / 2] + 12.0f);
            b.volume = 0.13f;
            b.attack = 0.01f;
            b.decay = 0.35f;
            b.duration = 2.0f * kBeat - 0.02f;
            b.release = 0.15f;
            tones.push_back(b);
        }
    }
    return tones;
}

}  // namespace

void GameSound::RegisterShared() {
    static bool done = false;
    if (done) return;
    // Set before the work; Register never calls back here. Since the first registration of a name
    // wins, a mode that registers "Win" before this has run keeps its own tones.
    done = true;
    {
        Tone click;
        click.frequency = 1400.0f;
        click.endFrequency = 900.0f;
        click.duration = 0.05f;
        click.volume = 0.28f;
        click.attack = 0.002f;
        click.decay = 0.015f;
        click.release = 0.02f;
        // The copy shares the click's envelope, so both tones strike together and only wave,
        // pitch, volume and length differ.
        Tone body = click;
        body.wave = Wave::Triangle;
        body.frequency = 520.0f;
        body.endFrequency = 440.0f;
        body.volume = 0.16f;
        body.duration = 0.06f;
        Register("Button", {click, body});
    }
    Register("Praise", {Bell(0.0f, 88, 0.16f, 0.1f, 0.25f), Bell(0.06f, 92, 0.16f, 0.1f, 0.25f),
                        Bell(0.12f, 95, 0.18f, 0.15f, 0.4f), Bell(0.18f, 100, 0.12f, 0.2f, 0.5f)});
    // Three rising notes 0.12 s apart, then the top note over a quieter pair, all three starting
    // at 0.36 s and lasting 1.2 s.
    Register("Win", {Bell(0.0f, 72, 0.22f), Bell(0.12f, 76, 0.22f), Bell(0.24f, 79, 0.22f),
                     Bell(0.36f, 84, 0.25f, 0.5f, 1.2f), Bell(0.36f, 76, 0.12f, 0.5f, 1.2f),
                     Bell(0.36f, 79, 0.12f, 0.5f, 1.2f)});
    {
        std::vector<Tone> lose;
        const float notes[3] = {67, 63, 60};
        for (int i = 0; i < 3; ++i) {
            Tone t;
            t.wave = Wave::Triangle;
            t.start = 0.22f * float(i);
            t.frequency = Hz(notes[i]);
            // Only the last note slides, a semitone down from 60 to 59, and it is held longer; the
            // first two last 0.26 s at 0.22 s spacing, so neighbours overlap by 0.04 s.
            t.endFrequency = i == 2 ? Hz(notes[i] - 1.0f) : 0.0f;
            t.duration = i == 2 ? 0.7f : 0.26f;
            t.volume = 0.22f;
            t.decay = i == 2 ? 0.4f : 0.2f;
            t.release = 0.1f;
            t.lowpass = 2000.0f;
            lose.push_back(t);
        }
        Register("Lose", lose);
    }
    Register("NewBest", {Bell(0.0f, 72, 0.2f, 0.15f, 0.3f), Bell(0.1f, 79, 0.2f, 0.15f, 0.3f),
                         Bell(0.2f, 84, 0.2f, 0.15f, 0.3f), Bell(0.3f, 88, 0.24f, 0.6f, 1.4f),
                         Bell(0.3f, 91, 0.12f, 0.6f, 1.4f), Bell(0.45f, 96, 0.1f, 0.4f, 1.0f)});
    Register("RoundUp", {Bell(0.0f, 79, 0.18f, 0.12f, 0.3f), Bell(0.09f, 84, 0.2f, 0.3f, 0.7f)});
    Register(kMusic, Music());
}

void GameSound::Register(const std::string& name, std::vector<Tone> tones) {
    Registry().try_emplace(name, Entry{std::move(tones), nullptr});
}

bool GameSound::Registered(const std::string& name) {
    RegisterShared();
    return Registry().contains(name);
}

std::shared_ptr<engine::AudioClip> GameSound::Clip(const std::string& name) {
    RegisterShared();
    auto it = Registry().find(name);
    if (it == Registry().end()) return nullptr;
    // Whoever asks first pays for the rendering, on its own thread; later calls share the same
    // clip.
    if (!it->second.clip) {
        it->second.clip = std::make_shared<engine::AudioClip>(engine::Synthesizer::clip(name, it->second.tones, kRate));
    }
    return it->second.clip;
}

void GameSound::RenderInBackground() {
    RegisterShared();
    // A job whose clips were not collected yet is still the current one, so a second call changes
    // nothing.
    if (Background().valid()) return;
    std::vector<std::pair<std::string, std::vector<Tone>>> jobs;
    for (const auto& [name, entry] : Registry()) {
        // Tones are copied out, so Register may go on changing the registry while the worker runs.
        if (!entry.clip) jobs.emplace_back(name, entry.tones);
    }
    // The launch policy must be explicit: a deferred task would never report ready, and
    // BackgroundPending would stay true for good.
    Background() = std::async(std::launch::async, [jobs = std::move(jobs)] {
        RenderedClips out;
        for (const auto& [name, tones] : jobs) out.emplace_back(name, engine::Synthesizer::clip(name, tones, kRate));
        return out;
    });
}

bool GameSound::BackgroundPending() {
    std::future<RenderedClips>& background = Background();
    if (!background.valid()) return false;
    // A zero wait only polls, so the frame is never held up by the worker.
    if (background.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
    // get() empties the future, so the clips are installed once and later calls return false at
    // once.
    for (auto& [name, clip] : background.get()) {
        auto it = Registry().find(name);
        // A clip that Clip() rendered in the meantime stays, and the worker's duplicate is
        // dropped.
        if (it != Registry().end() && !it->second.clip) it->second.clip = std::make_shared<engine::AudioClip>(std::move(clip));
    }
    return false;
}

void GameSound::RenderAll() {
    RegisterShared();
    for (auto& [name, entry] : Registry()) {
        // Clip only fills in the entry's pointer and adds no key, so the loop over the map stays
        // valid.
        if (!entry.clip) Clip(name);
    }
}

engine::Signal<const std::string&, float>& GameSound::Played() {
    static engine::Signal<const std::string&, float> signal;
    return signal;
}

void GameSound::Play(const std::string& name, float pitch, float volume) {
    engine::AudioOutput* output = engine::AudioOutput::current();
    // Checked before Clip, so a muted or silent run renders nothing from here.
    if (!output || !GameOptions::Sound()) return;
    const std::shared_ptr<engine::AudioClip> clip = Clip(name);
    if (!clip) {
        static std::set<std::string> warned;
        if (warned.insert(name).second) engine::logWarning("[sound] no clip named \"" + name + "\"");
        return;
    }
    // The same clip started again within a few milliseconds (the win pops
    // every crop at once) would only sound louder, not richer.
    static std::map<std::string, double> lastStart;
    const double now = engine::Engine::exists() ? engine::Engine::current().time().time : 0.0;
    auto [last, first] = lastStart.try_emplace(name, now);
    if (!first) {
        // A dropped start leaves the recorded time alone: after a start at 1.00 s, one at 1.02 is
        // dropped and one at 1.04 plays. Pitch is not part of the key, and a clock that went
        // backwards lets the sound through.
        if (now >= last->second && now - last->second < kRepeatSeconds) return;
        last->second = now;
    }
    output->playPitched(*clip, volume * kEffectsVolume, pitch, engine::AudioOutput::newVoice());
    // Raised only for a start that got this far, so dropped repeats and unknown names are not
    // reported.
    Played().raise(name, pitch);
}

void GameSound::CreatePersistent(engine::Engine& engine) {
    // Nothing here looks for an earlier component, so calling this once is up to the caller.
    engine.persistentScene().createObject("Sound").addComponent<GameSound>();
}

void GameSound::onCreate() {
    RegisterShared();
    // The token is kept as a member because the subscription lasts only as long as it does.
    _onClick = engine::Button::anyClicked().subscribe([](engine::Button&) { Play("Button"); });
}

void GameSound::onUpdate() {
    // The output counts as new once the clips are in: the music starts then.
    if (BackgroundPending()) return;
    engine::AudioOutput* output = engine::AudioOutput::current();
    if (output != _output) {
        _output = output;
        // Zero means the music has not been started on this output; losing the output resets it
        // too, so the loop starts afresh on the next one.
        _musicVoice = 0;
        // Rendered before the first sound is wanted, not at the moment it is.
        if (output) RenderAll();
    }
    if (!output) return;
    // The music is started even with the switch off; muting the output silences it, and switching
    // on needs no restart.
    output->setMuted(!GameOptions::Sound());
    if (_musicVoice == 0) {
        if (const auto music = Clip(kMusic)) {
            _musicVoice = engine::AudioOutput::newVoice();
            output->play(*music, kMusicVolume, true, _musicVoice);
        }
    }
}
