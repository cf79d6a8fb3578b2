#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An append-only text file that only ever holds whole lines. Each line goes
// out in one write; when the disk or a file-size limit cuts it short, the
// part written is cut off again, so the next line never joins a torn one. A
// torn last line left by an earlier process (killed mid-write, or one whose
// cut failed) is moved to "<file>.torn" at open, before anything is appended.
//
// With a size cap the file is rotated before a line would take it past the
// cap: the current file becomes "<file>.1" (replacing an older one) and a new
// file starts. A file found past its cap (kUncappedSearchBytes without one)
// at open is rotated unread, so the search for a torn tail never reads more
// than the cap. A link, FIFO or device at the path is never opened through. It knows nothing of the engine
// log, so the log can use it.
class LineFile {
public:
    explicit LineFile(std::filesystem::path path, std::uintmax_t rotateAtBytes = 0);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The errno of a failed open, or of the last failed append.
    int lastError() const { return lastError_; }
    // Bytes of a torn last line moved aside at open (0 when the file was whole).
    std::uintmax_t tornBytesMovedAside() const { return tornBytes_; }
    // True when open found the file past its cap and moved it, unread, to rotatedPath().
    bool rotatedUnread() const { return rotatedUnread_; }
    std::uintmax_t size() const { return size_; }
    const std::filesystem::path& path() const { return path_; }
    // The previous file of a rotating LineFile.
    std::filesystem::path rotatedPath() const { return path_.string() + ".1"; }

    // Appends `line` and a newline; false (nothing of it kept) when it did not
    // reach the file. `line` should hold no newline of its own.
    bool append(std::string_view line);

    // How far back a file without a cap is searched for its last newline.
    static constexpr std::uintmax_t kUncappedSearchBytes = 64 * 1024 * 1024;

    // The whole lines of a regular file (a link or FIFO reads as empty), from
    // its first `maxBytes` bytes; a final line without its newline is left out
    // and reported through `tornTail`.
    static std::vector<std::string> readLines(const std::filesystem::path& path, bool* tornTail = nullptr,
                                              std::uintmax_t maxBytes = kUncappedSearchBytes);

private:
    bool open(bool checkTail = true);
    void moveTornTailAside();
    std::uintmax_t searchLimit() const;
    bool rotate(bool fileIsWhole);

    std::filesystem::path path_;
    std::uintmax_t rotateAt_ = 0;
    int fd_ = -1;
    int lastError_ = 0;
    std::uintmax_t size_ = 0;
    std::uintmax_t tornBytes_ = 0;
    bool rotatedUnread_ = false;
};

}  // namespace engine
