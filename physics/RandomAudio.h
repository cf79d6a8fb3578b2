#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
}

// Plays one clip of `Sources`, picked at random, when created.
class RandomAudio : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> Sources;

protected:
    void onCreate() override;
};
