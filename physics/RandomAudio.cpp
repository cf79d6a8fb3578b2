/*
 * Draws a random index into the clip list and plays that clip, provided the object has an audio
 * source.
 */
#include "physics/RandomAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"

void RandomAudio::onCreate() {
    engine::AudioSource* source = getComponent<engine::AudioSource>();
    if (!source || Sources.empty()) return;
    const int pick = engine::Engine::current().random().range(0, int(Sources.size()));
    source->setClip(Sources[std::size_t(pick)]);
    if (source->clip()) source->play();
}
