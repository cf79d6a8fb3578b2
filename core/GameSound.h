#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Synthesizer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"

namespace engine {
class AudioClip;
class AudioOutput;
class Engine;
class Button;
}  // namespace engine

// The game's sounds by name, for every mode.
//
//     GameSound::Play("Pop");               // once, as registered
//     GameSound::Play("Grow", 1.26f);       // a major third higher
//     GameSound::Register("Splash", tones); // a mode's own clip
//
// Clips are tones for the engine's synthesizer, rendered once per process
// as soon as an audio output exists (so nothing is rendered headless or in
// tests without sound). Nothing plays while the Sound switch
// (GameOptions::Sound) is off, without an output, or for a name never
// registered (warned once per name). The shared clips are "Button" (every
// button's click, played by the component below), "Praise", "Win", "Lose",
// "NewBest", "RoundUp" and "Music" (the background loop); the crop game adds
// its own in RegisterCropSounds.
//
// One GameSound component lives in the persistent scene (made at start-up):
// it plays the click of every button, keeps the music loop going and puts
// the Sound switch on the output every frame, so the switch silences
// everything at once, music included.
class GameSound : public engine::Component {
public:
    static constexpr const char* kMusic = "Music";

    static void Play(const std::string& name, float pitch = 1.0f, float volume = 1.0f);
    // Adds a named clip; a name already registered keeps its first tones.
    static void Register(const std::string& name, std::vector<engine::Synthesizer::Tone> tones);
    static bool Registered(const std::string& name);
    // The rendered clip of `name` (rendered now if it was not yet), or nullptr.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name);
    // Renders every registered clip that is not rendered yet.
    static void RenderAll();
    // Starts rendering the registered clips on a worker thread, so a
    // window's first frame does not wait for the music (about a third of a
    // second of synthesis): the sound starts once they are ready. Real-time
    // play only; scripted and tested runs render when the output appears.
    static void RenderInBackground();

    // Raised for every clip that starts (name, pitch): scripted play and
    // tests see what was heard.
    static engine::Signal<const std::string&, float>& Played();

    // A persistent object carrying the component, made once per process.
    static void CreatePersistent(engine::Engine& engine);

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    static void RegisterShared();
    // True while the worker still renders; installs its clips once it is done.
    static bool BackgroundPending();

    engine::AudioOutput* _output = nullptr;
    std::uint64_t _musicVoice = 0;
    engine::Subscription _onClick;
};
