// How a broken store is moved aside when the clock or the folder gets in the
// way: two breaks within one second, and a stale -wal that will not move.
#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/platform/SqliteStore.h"
#include "engine/scene/Log.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::SqliteStore;

namespace {

// Set while a test wants renames (the store's move aside) and SQLite's own
// deletes of a "-wal" file to fail, as a folder that refuses them would.
bool refuseWalMoves = false;

bool IsWal(const char* path) {
    const std::string_view p(path ? path : "");
    return p.size() >= 4 && p.substr(p.size() - 4) == "-wal";
}

// SQLite deletes files through its own table of system calls; this one
// refuses the -wal while the flag is set.
int RefusingUnlink(const char* path) {
    if (refuseWalMoves && IsWal(path)) {
        errno = EACCES;
        return -1;
    }
    return ::unlink(path);
}

}  // namespace

// Every rename of this process passes here; only a flagged test's -wal is refused.
extern "C" int rename(const char* from, const char* to) noexcept {
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    if (refuseWalMoves && IsWal(from)) {
        errno = EACCES;
        return -1;
    }
    return real(from, to);
}

namespace {

// The "YYYYMMDD-HHMMSS" of a moved-aside copy's name.
std::string Stamp(const fs::path& aside) {
    const std::string name = aside.filename().string();
    const std::string prefix = "options.db.corrupt-";
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size(), 15) : "";
}

// Flags the -wal as unmovable (for the store's rename and for SQLite's own
// delete) for the life of the object.
class UnmovableWal {
public:
    UnmovableWal() {
        vfs_ = sqlite3_vfs_find(nullptr);
        ok_ = vfs_ && vfs_->iVersion >= 3 && vfs_->xSetSystemCall &&
              vfs_->xSetSystemCall(vfs_, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(&RefusingUnlink)) == SQLITE_OK;
        refuseWalMoves = ok_;
    }
    ~UnmovableWal() {
        refuseWalMoves = false;
        if (ok_) vfs_->xSetSystemCall(vfs_, "unlink", nullptr);  // back to SQLite's default
    }
    UnmovableWal(const UnmovableWal&) = delete;
    UnmovableWal& operator=(const UnmovableWal&) = delete;
    bool ok() const { return ok_; }

private:
    sqlite3_vfs* vfs_ = nullptr;
    bool ok_ = false;
};

}  // namespace

TEST(StoreRecovery, ASecondBrokenStoreInTheSameSecondKeepsTheFirstCopy) {
    // The copies are named by the second; two breaks may straddle a second's
    // turn, so the pair is tried again until both fall in one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        TempDir dir;
        const fs::path file = dir / "options.db";
        TempDir::write(file, "the first broken store\n");
        fs::path first, second;
        {
            SqliteStore store(file);
            first = store.movedAsideTo();
            store.setInt("Coin", 1);
        }
        TempDir::write(file, "the second broken store\n");
        {
            SqliteStore store(file);
            second = store.movedAsideTo();
            EXPECT_TRUE(store.isPersistent());
        }
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(second.empty());
        if (Stamp(first) != Stamp(second)) continue;
        EXPECT_NE(first, second);
        EXPECT_EQ(TempDir::read(first), "the first broken store\n");
        EXPECT_EQ(TempDir::read(second), "the second broken store\n");
        return;
    }
    FAIL() << "no two breaks fell within one second in five tries";
}

TEST(StoreRecovery, AStaleWalThatCannotBeMovedAsideIsRemovedNotReplayed) {
    // A real log of a store's last writes, so a replay would show as its keys.
    // It holds the table's pages but not the first one, which stays the
    // broken file's own: the file is refused whatever the log holds.
    TempDir dir;
    const fs::path file = dir / "options.db";
    std::string staleWal;
    {
        TempDir scratch;
        const fs::path other = scratch / "options.db";
        { SqliteStore made(other); }
        SqliteStore store(other);
        store.setInt("Coin", 77);
        store.setString("Name", "stale");
        ASSERT_TRUE(store.flush());
        staleWal = TempDir::read(other.string() + "-wal");
    }
    ASSERT_GT(staleWal.size(), 32u);
    TempDir::write(file, "this is not a database at all\n");
    TempDir::write(file.string() + "-wal", staleWal);
    engine::Log::instance().memory().clear();

    // SQLite itself drops a -wal it finds beside an empty database, which would
    // hide whether the store removed it: that drop is refused too, so only
    // the store's own removal lets the fresh store open cleanly.
    UnmovableWal unmovable;
    ASSERT_TRUE(unmovable.ok()) << "the default SQLite file system takes no system-call override";
    SqliteStore store(file);
    EXPECT_TRUE(store.isPersistent());
    const fs::path aside = store.movedAsideTo();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(TempDir::read(aside), "this is not a database at all\n");
    EXPECT_FALSE(fs::exists(aside.string() + "-wal")) << "the rename was refused";
    EXPECT_FALSE(store.hasKey("Coin"));
    EXPECT_FALSE(store.hasKey("Name"));
    store.setInt("Level", 2);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(TempDir::read(file.string() + "-wal").find("stale"), std::string::npos)
        << "nothing of the old log is left in the fresh one";
}
