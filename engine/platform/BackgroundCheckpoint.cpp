/*
 * Runs WAL checkpoints on a worker thread, steered by two counters under mutex_. request() raises
 * requested_ and wakes run(), which notes that count, checkpoints with the lock released, then
 * copies the noted count to done_ and wakes wait().
 */
#include "engine/platform/BackgroundCheckpoint.h"

#include <string>
#include <system_error>

#include <sqlite3.h>

#include "engine/scene/Log.h"

namespace engine {

BackgroundCheckpoint::BackgroundCheckpoint(const std::filesystem::path& file) : file_(file) {
    // NOMUTEX: the connection is used by its own thread only.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, so it has to be closed here;
        // closing a null one does nothing.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // This connection closing must not checkpoint or touch the WAL: the game's does that.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

BackgroundCheckpoint::~BackgroundCheckpoint() {
    // No thread means the constructor gave up and has already closed the connection.
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(db_);
}

void BackgroundCheckpoint::request() {
    if (!db_) return;
    {
        std::lock_guard lock(mutex_);
        ++requested_;
    }
    wake_.notify_one();
}

void BackgroundCheckpoint::wait() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = requested_;
    settled_.wait(lock, [&] { return done_ >= target || ending_; });
}

std::uint64_t BackgroundCheckpoint::completed() const {
    std::lock_guard lock(mutex_);
    return done_;
}

void BackgroundCheckpoint::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return ending_ || requested_ > done_; });
        if (ending_) break;
        // If this is 3 and two requests arrive during the checkpoint, done_ becomes 3 and one more
        // pass takes it to 5.
        const std::uint64_t target = requested_;
        lock.unlock();
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        // The low byte is the primary result code, so extended busy codes also pass without a
        // warning.
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
            logWarning("[store] background checkpoint of " + file_.string() + " failed: " + sqlite3_errmsg(db_));
        }
        lock.lock();
        // Advances after a failure too; otherwise wait() would hang and the loop would retry
        // without pause.
        done_ = target;
        settled_.notify_all();
    }
    settled_.notify_all();
}

}  // namespace engine
