/*
 * Takes the directory's lock in one pass through the constructor: open or create the file, check
 * that the descriptor is a regular file, then try flock without waiting. Each way out leaves its
 * result in state_ and, on failure, a reason in error_. The descriptor stays open only when the
 * lock is held, so the destructor's close is what releases it.
 */
#include "engine/platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DirectoryLock::DirectoryLock(const std::filesystem::path& directory) {
    const std::filesystem::path file = directory / kFileName;
    // NOFOLLOW: a dangling link would make the file wherever it points.
    // NONBLOCK: a FIFO put in its place must not hang the start.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    // flock needs no write access, so a file this user may only read can still be locked. ELOOP
    // skips the second try and reaches the symlink branch below.
    if (fd_ < 0 && errno != ELOOP) fd_ = ::open(file.c_str(), O_RDONLY | kFlags);
    if (fd_ < 0) {
        if (errno == ELOOP) {
            state_ = State::NotAFile;
            error_ = file.string() + " is a symbolic link, not a regular file";
            return;
        }
        error_ = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        state_ = State::NotAFile;
        error_ = file.string() + " is not a regular file";
        ::close(fd_);
        fd_ = -1;
        return;
    }
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Held;
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::TakenByOther;
        error_ = "another copy of the game is using " + directory.string();
    } else {
        error_ = "cannot lock " + file.string() + ": " + std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
