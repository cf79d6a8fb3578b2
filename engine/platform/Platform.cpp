#include "engine/platform/Platform.h"

#include <initializer_list>

#include "engine/platform/Analytics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/platform/DirectoryLock.h"
#include "engine/platform/SqliteStore.h"

namespace engine {

Platform::Platform(Engine& engine, const PlatformOptions& options)
    : engine_(&engine), dataDirectory_(DataDirectory::open(options.dataDirectory)) {
    if (dataDirectory_.ok()) lock_ = std::make_unique<DirectoryLock>(dataDirectory_.path());
    // Nothing inside the data directory is followed out of it, nor read when
    // it is not a plain file: a link or FIFO there is refused in one line.
    const auto refused = [this](std::initializer_list<const char*> names, const std::string& consequence) {
        for (const char* name : names) {
            if (std::string why = dataDirectory_.refusal(name); !why.empty()) {
                logError("[platform] " + why + "; " + consequence);
                return true;
            }
        }
        return false;
    };
    const std::initializer_list<const char*> kStoreFiles = {"options.db", "options.db-wal", "options.db-shm"};
    const auto readOnlyStore = [&] {
        if (refused(kStoreFiles, "the saved progress is not read")) return std::make_unique<SqliteStore>();
        return std::make_unique<SqliteStore>(dataDirectory_.file("options.db"), SqliteStore::Access::ReadOnly);
    };
    if (lock_ && lock_->state() == DirectoryLock::State::TakenByOther) {
        // Two copies saving into one folder overwrite each other's best score and
        // session count. The second one plays with the saved values and keeps its
        // own changes in memory; it writes no file at all.
        logError("[platform] " + lock_->error() + "; this copy plays without saving");
        store_ = readOnlyStore();
        savingOff_ = true;
    } else if (lock_ && lock_->state() == DirectoryLock::State::NotAFile) {
        // Without the lock this copy cannot know it is alone: play as a second copy does.
        logError("[platform] " + lock_->error() + "; nothing in the data directory is followed out of it, " +
                 "so this copy plays without saving");
        store_ = readOnlyStore();
        savingOff_ = true;
    } else if (dataDirectory_.ok()) {
        const std::string logName = dataDirectory_.file("harvestday.log").string();
        if (!refused({"harvestday.log"}, "no log file is kept")) {
            logFile_ = std::make_shared<FileSink>(logName, kLogCapBytes);
            if (logFile_->isOpen()) {
                Log::instance().addSink(logFile_);
                if (logFile_->rotatedUnread())
                    logWarning("[platform] the log file " + logName + " was past its cap of " +
                               std::to_string(kLogCapBytes) + " bytes; moved it unread to " + logName + ".1");
            } else {
                logError("[platform] cannot write the log file " + logName);
                logFile_.reset();
            }
        }
        logInfo("[platform] data directory " + dataDirectory_.path().string());
        if (refused(kStoreFiles, "nothing in the data directory is followed out of it, so this copy plays without saving")) {
            store_ = std::make_unique<SqliteStore>();
        } else {
            store_ = std::make_unique<SqliteStore>(dataDirectory_.file("options.db"));
        }
        if (!refused({"analytics-outbox.jsonl"}, "analytics events are dropped"))
            analytics_ = std::make_unique<OutboxAnalytics>(clock_, dataDirectory_.file("analytics-outbox.jsonl"));
        savingOff_ = !static_cast<SqliteStore&>(*store_).isPersistent();
    } else {
        logError("[platform] playing without a data directory: options are not saved, analytics are not kept");
        store_ = std::make_unique<SqliteStore>();
        savingOff_ = true;
    }
    progress_ = std::make_unique<DesktopProgress>(static_cast<SqliteStore&>(*store_),
                                                  dataDirectory_.ok() ? dataDirectory_.path() : std::filesystem::path(),
                                                  clock_, !savingOff_);
    settings_ = Settings::load(options.configDirectory, dataDirectory_.ok() ? dataDirectory_.path() : "");

    Services& services = engine.services();
    services.store = store_.get();
    services.analytics = analytics_.get();
    services.haptics = &haptics_;
    services.clock = &clock_;
    services.progress = progress_.get();
}

Platform::~Platform() {
    // The engine may have gone first; only unwire what is still ours.
    if (Engine::exists() && &Engine::current() == engine_) {
        Services& services = engine_->services();
        if (services.store == store_.get()) services.store = nullptr;
        if (services.analytics == analytics_.get()) services.analytics = nullptr;
        if (services.haptics == &haptics_) services.haptics = nullptr;
        if (services.clock == &clock_) services.clock = nullptr;
        if (services.progress == progress_.get()) services.progress = nullptr;
    }
    analytics_.reset();
    store_.reset();
    if (logFile_) Log::instance().removeSink(logFile_);
    lock_.reset();  // last: nothing of ours writes into the directory any more
}

}  // namespace engine
