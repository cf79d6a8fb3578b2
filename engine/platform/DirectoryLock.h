#pragma once

#include <filesystem>
#include <string>

namespace engine {

// An exclusive lock on a data directory, held for the life of the object: an
// advisory lock (flock) on "<directory>/harvestday.lock". The kernel drops it
// when the process ends, however it ends, so a killed game never leaves a
// stale lock behind.
class DirectoryLock {
public:
    enum class State {
        Held,         // this process owns the directory
        TakenByOther, // another process holds the lock
        Unavailable,  // no lock file could be made (a read-only folder)
        NotAFile,     // a link, FIFO or folder stands where the lock file belongs
    };

    explicit DirectoryLock(const std::filesystem::path& directory);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // Why the lock is not held (empty when it is).
    const std::string& error() const { return error_; }

    static constexpr const char* kFileName = "harvestday.lock";

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string error_;
};

}  // namespace engine
