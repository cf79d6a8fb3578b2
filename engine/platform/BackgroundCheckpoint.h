#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace engine {

// Checkpoints one SQLite database's WAL on a thread with its own connection,
// so copying pages into the database file and its two fsyncs never run on
// the game thread. The connection checkpoints with synchronous=NORMAL: the
// WAL is synced before pages are copied and the database file after, before
// the WAL may be reused. A passive checkpoint never blocks the game's writes.
class BackgroundCheckpoint {
public:
    // Opens a second connection to `file`; isOpen() is false when that failed.
    explicit BackgroundCheckpoint(const std::filesystem::path& file);
    // Finishes a checkpoint in progress (not one only requested), then ends the thread.
    ~BackgroundCheckpoint();
    BackgroundCheckpoint(const BackgroundCheckpoint&) = delete;
    BackgroundCheckpoint& operator=(const BackgroundCheckpoint&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // A checkpoint is to run soon; requests made meanwhile share it.
    void request();
    // Waits for every checkpoint requested so far.
    void wait();
    // Checkpoints finished, for tests.
    std::uint64_t completed() const;

private:
    void run();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::uint64_t requested_ = 0;
    std::uint64_t done_ = 0;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace engine
