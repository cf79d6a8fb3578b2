#pragma once

#include <optional>
#include <string>

// A scene's best result in the options store, for the scenes that end with
// the shared end panel: "SceneBest.<scene>" holds the best figure (lower is
// better: tenths of a second for a timed scene, moves for a counted one) and
// "SceneStars.<scene>" the most stars won. Each is kept on its own, so a
// slow three-star run and a fast one-star run both count.
class SceneRecord {
public:
    enum class Measure {
        Seconds,  // stored in tenths
        Moves,
    };
    struct Best {
        int Value = 0;  // in the measure's stored unit
        int Stars = 0;
    };

    // The scene's best, or none before its first win.
    static std::optional<Best> Get(const std::string& scene);
    // Keeps a won result; true when `figure` beats the stored best (or is the first).
    static bool Record(const std::string& scene, Measure measure, float figure, int stars);
    // A figure as the player reads it: "12.4 s", "1 move", "7 moves".
    static std::string Text(Measure measure, float figure);
    // A stored value as the player reads it.
    static std::string StoredText(Measure measure, int value);
    // A best kept as moves over par: "at par", "3 over par".
    static std::string OverParText(int over);
    // The line under a scene's tile: "best 12.4 s ★★☆", or empty before a win.
    static std::string Badge(const std::string& scene, Measure measure);
    // The same for a scene kept as moves over par: "best at par ★★★".
    static std::string OverParBadge(const std::string& scene);
    // "★★☆" for 2 of 3.
    static std::string StarText(int stars);
    // 3 stars at or under `three`, 2 at or under `two`, else 1 (lower is better).
    static int StarsFor(float figure, float three, float two);
};
