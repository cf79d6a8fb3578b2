#include "engine/scene/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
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

}  // namespace

LineFile::LineFile(std::filesystem::path path, std::uintmax_t rotateAtBytes)
    : path_(std::move(path)), rotateAt_(rotateAtBytes) {
    open();
}

LineFile::~LineFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineFile::open() {
    fd_ = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd_ < 0) {
        lastError_ = errno;
        return false;
    }
    struct stat info {};
    const bool statted = ::fstat(fd_, &info) == 0;
    if (!statted || !S_ISREG(info.st_mode)) {
        lastError_ = statted ? EINVAL : errno;
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    size_ = static_cast<std::uintmax_t>(info.st_size);
    moveTornTailAside();
    return true;
}

void LineFile::moveTornTailAside() {
    if (size_ == 0) return;
    char last = '\n';
    if (::pread(fd_, &last, 1, static_cast<off_t>(size_ - 1)) != 1 || last == '\n') return;

    // Walk back to the newline that ends the last whole line.
    std::uintmax_t cut = 0;
    char chunk[4096];
    for (std::uintmax_t end = size_; end > 0 && cut == 0;) {
        const std::uintmax_t begin = end > sizeof chunk ? end - sizeof chunk : 0;
        const ssize_t n = ::pread(fd_, chunk, static_cast<std::size_t>(end - begin), static_cast<off_t>(begin));
        if (n <= 0) return;
        for (ssize_t i = n; i > 0; --i) {
            if (chunk[i - 1] == '\n') {
                cut = begin + static_cast<std::uintmax_t>(i);
                break;
            }
        }
        end = begin;
    }

    // Keep the torn bytes (it may be all someone has of an event), then cut them off.
    std::string tail(static_cast<std::size_t>(size_ - cut), '\0');
    if (::pread(fd_, tail.data(), tail.size(), static_cast<off_t>(cut)) != static_cast<ssize_t>(tail.size())) return;
    {
        std::ofstream aside(path_.string() + ".torn", std::ios::binary | std::ios::app);
        aside << tail << '\n';
        if (!aside.flush()) return;
    }
    if (::ftruncate(fd_, static_cast<off_t>(cut)) != 0) return;
    tornBytes_ = size_ - cut;
    size_ = cut;
}

bool LineFile::rotate() {
    ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    std::filesystem::rename(path_, rotatedPath(), ec);
    if (ec) {
        lastError_ = ec.value();
        open();
        return false;
    }
    return open();
}

bool LineFile::append(std::string_view line) {
    if (fd_ < 0 && !open()) return false;
    const std::uintmax_t needed = line.size() + 1;
    if (rotateAt_ > 0 && size_ > 0 && size_ + needed > rotateAt_ && !rotate() && fd_ < 0) return false;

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

std::vector<std::string> LineFile::readLines(const std::filesystem::path& path, bool* tornTail) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.emplace_back(text, start, nl - start);
    if (tornTail) *tornTail = start < text.size();
    return lines;
}

}  // namespace engine
