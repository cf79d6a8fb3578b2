#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Signal.h"

// The path-puzzle levels in play order; start-up stores them as the level list.
inline constexpr std::array<const char*, 24> kPathPuzzleLevels = {
    "simple", "charge", "river",  "cross2",  "tram", "double3", "grid",  "loop",
    "two",    "double2", "river2", "charge2", "love", "two2",    "city",  "tram2",
    "eight",  "pasta",  "cross",  "two3",    "cross3", "double", "pool",  "city2",
};

// The level flow for every game mode: start-up, the three level flags, level
// start and end (canvas, analytics), and the haptics all modes share. All
// state is process-wide and survives scene loads.
class GameBase {
public:
    // Raised when a level starts / ends (after LevelSuccess has its final value).
    static engine::Signal<> GameStart;
    static engine::Signal<> GameEnd;

    // Once per process, after the first scene's components were created and
    // before any of them starts (the engine's start-up hook).
    static void Init();
    static void StartGame();
    static void EndGame(bool success, int score);
    static void ResetGame();
    // Loads the puzzle scene, replacing the current one.
    static void LoadLevel();

    static bool LevelStarted() { return _levelStarted; }
    static bool LevelFinished() { return _levelFinished; }
    static bool LevelSuccess() { return _levelSuccess; }
    // Whether the stored level is still within the listed path-puzzle levels.
    static bool LevelNew();
    // Whether the scene's garden board plays the endless mode; false in
    // scenes without a board. The one place the core reads a mode, so that
    // the canvas and the level end read it the same way.
    static bool EndlessMode();

    static void LightImpact();
    static void HeavyImpact();
    // Soft impact, only while the vibrate option is on.
    static void DoVibrate();

    // The path-puzzle level names, or none before start-up.
    static const std::optional<std::vector<std::string>>& Scenes() { return _scenes; }

    // Test-only: back to the state of a fresh process (flags, level list,
    // subscribers).
    static void ResetForTests();

private:
    static bool _levelStarted;
    static bool _levelFinished;
    static bool _levelSuccess;
    static std::optional<std::vector<std::string>> _scenes;
};
