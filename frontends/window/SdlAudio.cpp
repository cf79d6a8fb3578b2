/*
 * Connects an SDL output device to the engine's mixer: play() hands voices to the mixer, and SDL's
 * callback pulls mixed blocks out of it for as long as the device is open.
 */
#include "frontends/window/SdlAudio.h"

#include <string>

#include <SDL.h>

#include "engine/scene/Log.h"

namespace frontend {

namespace {

void audioCallback(void* user, Uint8* stream, int bytes) {
    // A stereo float frame is 8 bytes, so a 4096-byte block is 512 frames.
    static_cast<SdlAudio*>(user)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

// The device has to stop before mixer_ is destroyed, because the callback mixes from it.
SdlAudio::~SdlAudio() { close(); }

bool SdlAudio::open(bool muted) {
    if (device_) return true;
    mixer_.setMuted(muted);
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.callback = audioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: the mixer's rate and format are the device's.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        engine::logInfo(std::string("[window] no sound: ") + SDL_GetError());
        return false;
    }
    // SDL opens a device paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void SdlAudio::play(SampleBuffer samples, float volume, float pan, bool loop, std::uint64_t voice) {
    engine::AudioMixer::Voice v;
    v.volume = volume;
    v.pan = pan;
    v.loop = loop;
    v.id = voice;
    mixer_.play(std::move(samples), v, kSampleRate);
}

}  // namespace frontend
