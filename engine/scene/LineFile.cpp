#include "engine/scene/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace engine {

namespace {

// Writes all of `data` at the end of `fd`, retrying after interruptions and
// partial writes; false on the first real failure.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads exactly `size` bytes at `offset` unless the file ends first; loops
// over short reads (a read returns at most 2 GiB at once) and interruptions.
// The bytes read, or -1 on a failure.
ssize_t readAllAt(int fd, char* data, std::size_t size, std::uintmax_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// Opens a file of the caller's own folder: a link is not followed out of it
// (ELOOP), a FIFO does not block the open, and anything but a regular file is
// refused (EINVAL). The descriptor, or -1 with errno set.
int openRegular(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISREG(info.st_mode) ? errno : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

LineFile::LineFile(std::filesystem::path path, std::uintmax_t rotateAtBytes)
    : path_(std::move(path)), rotateAt_(rotateAtBytes) {
    open();
}

LineFile::~LineFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineFile::open(bool checkTail) {
    fd_ = openRegular(path_, O_RDWR | O_APPEND | O_CREAT);
    if (fd_ < 0) {
        lastError_ = errno;
        return false;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        lastError_ = errno;
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    size_ = static_cast<std::uintmax_t>(info.st_size);
    if (!checkTail) return true;
    // A file past its cap goes to the rotated name unread, whatever it holds.
    if (size_ > searchLimit()) {
        rotatedUnread_ = true;
        return rotate(false);
    }
    moveTornTailAside();
    return true;
}

std::uintmax_t LineFile::searchLimit() const { return rotateAt_ > 0 ? rotateAt_ : kUncappedSearchBytes; }

void LineFile::moveTornTailAside() {
    if (size_ == 0) return;
    char last = '\n';
    if (readAllAt(fd_, &last, 1, size_ - 1) != 1 || last == '\n') return;

    // Walk back to the newline that ends the last whole line (open saw to it
    // that the file is within the search limit).
    std::uintmax_t cut = 0;
    char chunk[4096];
    for (std::uintmax_t end = size_; end > 0 && cut == 0;) {
        const std::uintmax_t begin = end > sizeof chunk ? end - sizeof chunk : 0;
        const ssize_t n = readAllAt(fd_, chunk, static_cast<std::size_t>(end - begin), begin);
        if (n != static_cast<ssize_t>(end - begin)) return;  // changed under us: leave it
        for (ssize_t i = n; i > 0; --i) {
            if (chunk[i - 1] == '\n') {
                cut = begin + static_cast<std::uintmax_t>(i);
                break;
            }
        }
        end = begin;
    }

    // Keep the torn bytes (it may be all someone has of an event), then cut them off.
    const int aside = openRegular(path_.string() + ".torn", O_WRONLY | O_APPEND | O_CREAT);
    if (aside < 0) return;
    bool copied = true;
    for (std::uintmax_t at = cut; at < size_ && copied;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof chunk, size_ - at));
        const ssize_t n = readAllAt(fd_, chunk, want, at);
        copied = n == static_cast<ssize_t>(want) && writeAll(aside, chunk, want);
        at += want;
    }
    copied = copied && writeAll(aside, "\n", 1);
    ::close(aside);
    if (!copied || ::ftruncate(fd_, static_cast<off_t>(cut)) != 0) return;
    tornBytes_ = size_ - cut;
    size_ = cut;
}

bool LineFile::rotate(bool fileIsWhole) {
    ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    std::filesystem::rename(path_, rotatedPath(), ec);
    if (ec) {
        lastError_ = ec.value();
        // A file of whole lines may grow on past its cap; one that is not is never written onto.
        if (fileIsWhole) open(false);
        return false;
    }
    return open();
}

bool LineFile::append(std::string_view line) {
    if (fd_ < 0 && !open()) return false;
    const std::uintmax_t needed = line.size() + 1;
    if (rotateAt_ > 0 && size_ > 0 && size_ + needed > rotateAt_ && !rotate(true) && fd_ < 0) return false;

    std::string whole;
    whole.reserve(line.size() + 1);
    whole.append(line);
    whole.push_back('\n');
    if (writeAll(fd_, whole.data(), whole.size())) {
        size_ += whole.size();
        return true;
    }
    lastError_ = errno;
    // Cut off what did get written; if even that fails, the next open moves it aside.
    if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
    return false;
}

std::vector<std::string> LineFile::readLines(const std::filesystem::path& path, bool* tornTail,
                                             std::uintmax_t maxBytes) {
    std::string text;
    if (const int fd = openRegular(path, O_RDONLY); fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0) {
            // Read no more than the cap: what lies past it stays unread, the line it cuts reported torn.
            text.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(std::uintmax_t(info.st_size), maxBytes)));
            const ssize_t n = readAllAt(fd, text.data(), text.size(), 0);
            text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        }
        ::close(fd);
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.emplace_back(text, start, nl - start);
    if (tornTail) *tornTail = start < text.size();
    return lines;
}

}  // namespace engine
