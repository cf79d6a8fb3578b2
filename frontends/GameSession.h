#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Analytics.h"
#include "engine/scene/Engine.h"
#include "engine/platform/MemoryStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProgressFile.h"
#include "engine/platform/RecordingHaptics.h"

struct SessionOptions {
    std::optional<std::string> dataDir;  // saved progress; unset: the environment decides
    bool inMemory = false;               // nothing on disk (balance runs, tests)
    std::optional<std::uint64_t> seed;
    std::optional<int> level;            // stored before the game starts
    bool endless = false;                // go on to the endless garden
    std::string scene = "start";
};

// One run of the game: the engine, the platform services it talks to and the
// game's scenes, booted the way a player starts it. Front-ends (headless,
// window) and tests drive it.
class GameSession {
public:
    explicit GameSession(const SessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads the start scene (which runs the game's start-up and loads the
    // puzzle); the endless garden follows one frame later.
    void boot();

    engine::Engine& engine() { return engine_; }
    engine::KeyValueStore& store();
    // Imports a progress file (dropped on the window, picked in the browser)
    // into the running game: on success the options are read again and the
    // game starts over from the start scene. Either way the settings panel
    // says what came of it, naming the file as `shownAs` (default: its path).
    engine::ProgressFile::ImportResult importProgress(const std::filesystem::path& file,
                                                      const std::string& shownAs = {});
    // Analytics as recorded in memory (in-memory sessions only, else nullptr).
    engine::RecordingAnalytics* recordedAnalytics() { return memoryAnalytics_.get(); }

    static constexpr float kFrameTime = 1.0f / 60.0f;

private:
    SessionOptions options_;
    engine::Engine engine_;
    std::unique_ptr<engine::Platform> platform_;
    engine::SystemClock clock_;
    std::unique_ptr<engine::MemoryStore> memoryStore_;
    std::unique_ptr<engine::RecordingAnalytics> memoryAnalytics_;
    engine::RecordingHaptics memoryHaptics_;
};
