#pragma once

#include <cstdint>

namespace engine {

// The engine's clock as the game sees it. Only the engine advances it, by the
// exact frame times a front-end or a test hands to Engine::step.
struct Time {
    float deltaTime = 0.0f;         // length of the current frame (the physics step inside a physics step)
    float unscaledDeltaTime = 0.0f; // the frame time as handed in, before capping
    float fixedDeltaTime = 0.02f;   // length of one physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are capped so nothing runs as one burst
    double time = 0.0;              // game time at the start of the current frame
    double fixedTime = 0.0;         // game time of the current or last physics step
    std::uint64_t frameCount = 0;   // frames completed
    bool inFixedStep = false;       // true while physics steps run
    bool paused = false;            // a paused clock hands out zero frame time (focus lost, background)
    bool playerPaused = false;      // the player's own pause: also zero frame time, and focus changes leave it alone
    bool stopped() const { return paused || playerPaused; }
};

}  // namespace engine
