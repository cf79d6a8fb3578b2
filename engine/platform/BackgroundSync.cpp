/*
 * Syncs one file on a worker thread, using the counters requested_ and synced_ under mutex_. A
 * caller writes first and then calls request(); run() notes the count, syncs with the lock
 * released and publishes that count to wait(). On shutdown the loop goes on until the counters are
 * equal.
 */
#include "engine/platform/BackgroundSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/scene/Log.h"

namespace engine {

BackgroundSync::BackgroundSync(const std::filesystem::path& file) : file_(file) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        ::close(fd_);
        fd_ = -1;
    }
}

BackgroundSync::~BackgroundSync() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
    ::close(fd_);
}

void BackgroundSync::request() {
    if (fd_ < 0) return;
    {
        std::lock_guard lock(mutex_);
        ++requested_;
    }
    wake_.notify_one();
}

bool BackgroundSync::wait() {
    if (fd_ < 0) return true;
    std::unique_lock lock(mutex_);
    const std::uint64_t target = requested_;
    settled_.wait(lock, [&] { return synced_ >= target; });
    const bool ok = !failed_;
    // Reading the result clears it, so a failure is reported to one wait() only.
    failed_ = false;
    return ok;
}

void BackgroundSync::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return requested_ > synced_ || ending_; });
        if (requested_ == synced_) return;  // ending, and nothing is left to sync
        // Noted before the sync starts: data written during it may be missed, so its request must
        // stay pending for the next pass.
        const std::uint64_t target = requested_;
        lock.unlock();
        const bool ok = ::fdatasync(fd_) == 0;
        // Saved at once, because later calls may change errno.
        const int error = errno;
        completed_.fetch_add(1);
        if (!ok)
            logError("[store] could not sync " + file_.string() + " to the disk: " + std::strerror(error) +
                     "; the last writes may not survive a power loss");
        lock.lock();
        synced_ = target;
        failed_ = failed_ || !ok;
        settled_.notify_all();
    }
}

}  // namespace engine
