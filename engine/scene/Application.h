#pragma once

#include <string>

namespace engine {

// The application settings a game may ask for; front-ends honour them.
struct Application {
    int targetFrameRate = -1;  // frames per second; -1 leaves it to the platform
    int vSyncCount = 1;        // 0: the frame-rate target governs
    std::string version = "0.1.0";
    std::string platformVersion = "Linux";
    bool isPlaying = true;     // false only in editor-like tooling
    bool developer = false;    // developer tools show in the game's own interface
};

}  // namespace engine
