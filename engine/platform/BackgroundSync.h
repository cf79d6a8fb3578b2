#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

// Makes what has been written to one file durable (fdatasync) on a thread of
// its own, so the writer never waits for the disk.
//
// The data a caller has written with write() is already safe from a crash of
// the process (the kernel holds it); only a power loss could lose it until the
// background sync has run, which is a fraction of a millisecond after
// request() on a healthy disk. Requests made while a sync runs share the next
// one. wait() blocks until everything requested so far is on the disk.
class BackgroundSync {
public:
    // Opens `file` for syncing; isOpen() is false when that failed.
    explicit BackgroundSync(const std::filesystem::path& file);
    // Syncs what is still requested, then ends the thread.
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Everything written to the file so far is to reach the disk.
    void request();
    // Waits for every request made so far; false when a sync failed since the
    // last wait() (the data may not be on the disk).
    bool wait();
    // Syncs finished by every BackgroundSync of the process, so tests can see that one ran.
    static std::uint64_t completedSyncs() { return completed_.load(); }

private:
    void run();

    std::filesystem::path file_;
    int fd_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;     // the thread: a request came or the end
    std::condition_variable settled_;  // wait(): a sync finished
    std::uint64_t requested_ = 0;
    std::uint64_t synced_ = 0;
    bool failed_ = false;
    bool ending_ = false;
    std::thread thread_;
    static inline std::atomic<std::uint64_t> completed_{0};
};

}  // namespace engine
