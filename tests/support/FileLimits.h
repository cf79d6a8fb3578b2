#pragma once

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>

// Stand-ins for a disk that refuses writes, for the length of one object.

// A file-size limit: writes past `bytes` in any file of this process fail
// with EFBIG after writing what fits (as on a full disk), instead of the
// default SIGXFSZ ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// Makes `dir` unwritable: a read-only bind mount of itself when running as
// root (permissions do not stop root), else its permission bits.
// ok() is false where neither works (the test should skip).
class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(std::filesystem::path dir) : dir_(std::move(dir)) {
        if (::geteuid() == 0) {
            mounted_ = ::mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr) == 0;
            if (mounted_)
                ok_ = ::mount(nullptr, dir_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        } else {
            std::error_code ec;
            std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                                         ec);
            ok_ = !ec;
            chmodded_ = ok_;
        }
    }
    ~ReadOnlyDirectory() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        if (chmodded_) {
            std::error_code ec;
            std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        }
    }
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;
    bool ok() const { return ok_; }

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
    bool chmodded_ = false;
    bool ok_ = false;
};

// A tiny tmpfs over `dir` (root only): a disk that is really full.
class SmallDisk {
public:
    SmallDisk(std::filesystem::path dir, const char* size) : dir_(std::move(dir)) {
        if (::geteuid() != 0) return;
        const std::string options = std::string("size=") + size;
        ok_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (ok_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool ok() const { return ok_; }

private:
    std::filesystem::path dir_;
    bool ok_ = false;
};
