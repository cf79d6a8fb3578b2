#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/platform/DesktopProgress.h"
#include "engine/platform/OutboxAnalytics.h"
#include "engine/platform/Services.h"
#include "engine/platform/Settings.h"

namespace engine {

class DirectoryLock;
class Engine;
class FileSink;

struct PlatformOptions {
    std::string dataDirectory;  // from the command line; empty: the environment decides
    std::filesystem::path configDirectory = Settings::defaultConfigDirectory();
};

// The desktop platform services for one data directory, owned for the process:
// "options.db" (store), "analytics-outbox.jsonl" (analytics), "harvestday.log"
// (a file sink on the engine log), settings, desktop haptics and the system
// clock and the progress export and import (DesktopProgress), all wired into
// the engine's services. Without a usable data directory
// the store keeps its values in memory and no files are written.
//
// The data directory belongs to one process at a time (DirectoryLock). A
// second copy started on the same directory says so in one line and plays
// with the saved values without saving anything: no store writes, no
// analytics, no log file.
class Platform {
public:
    // The log file rotates to "harvestday.log.1" at this size.
    static constexpr std::uintmax_t kLogCapBytes = 4 * 1024 * 1024;

    explicit Platform(Engine& engine, const PlatformOptions& options = {});
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    const DataDirectory& dataDirectory() const { return dataDirectory_; }
    const Settings& settings() const { return settings_; }
    KeyValueStore& store() { return *store_; }
    OutboxAnalytics* analytics() { return analytics_.get(); }
    DesktopHaptics& haptics() { return haptics_; }
    const Clock& clock() const { return clock_; }
    // Export into the data directory, import of a named or dropped file.
    DesktopProgress& progress() { return *progress_; }
    // True when nothing the player does is saved (second copy, read-only or missing folder).
    bool savingOff() const { return savingOff_; }

private:
    Engine* engine_;
    SystemClock clock_;
    DataDirectory dataDirectory_;
    std::unique_ptr<DirectoryLock> lock_;
    bool savingOff_ = false;
    std::shared_ptr<FileSink> logFile_;
    Settings settings_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<OutboxAnalytics> analytics_;
    DesktopHaptics haptics_;
    std::unique_ptr<DesktopProgress> progress_;
};

}  // namespace engine
