#pragma once

#include <string>

// The playground's progress as the modes screen reads it: every scene's best
// from the options store (see SceneRecord), timed or counted as the scene is.
class PhysicsProgress {
public:
    // The line under a scene's tile: "best 5.0 s ★★★", "best 2 moves ★★☆", or empty before a win.
    static std::string Badge(const std::string& scene);
};
