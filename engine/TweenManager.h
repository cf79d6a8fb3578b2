#pragma once

namespace engine {

// Placeholder until the tween system lands.
class TweenManager {
public:
    void update(float /*dt*/) {}
};

}  // namespace engine
