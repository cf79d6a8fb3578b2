#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/Services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class BackgroundCheckpoint;
class BackgroundSync;

// The persistent key-value store, one SQLite file with one row per key in
// kv(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT).
//
// Every write is committed to the WAL before it returns, so an acknowledged
// write survives a crash of the game. The WAL's fsync runs on a background
// thread right after (BackgroundSync), so a write is safe from a power loss a
// fraction of a millisecond later without the game waiting for the disk;
// flush() waits for it. Checkpoints run on another background thread with a
// connection of their own (BackgroundCheckpoint, which syncs the WAL before and
// the database after), asked for by maintenance(); the game's connection then
// never syncs (synchronous=OFF), not even the WAL header when a write starts
// the WAL over after a checkpoint. Where those threads cannot run, every commit
// syncs itself (synchronous=FULL) and maintenance() checkpoints in place. Reads
// come from a copy loaded at open. No write pays for a checkpoint.
//
// Opening never fails: a file that is not a usable database is moved aside
// ("<file>.corrupt-YYYYMMDD-HHMMSS" with its -wal/-shm) and play starts from
// defaults; a file that can be read but not written (a read-only folder) gives
// its values and keeps later changes in memory, said once; a file that cannot
// be opened at all leaves the store in memory only, as does a link, FIFO or
// device where the file or its -wal/-shm belong (never followed, never waited
// on). A database whose schema is not ours (kv with other columns, or any
// trigger or view: it could rewrite the rows we write) is moved aside like a
// broken one. Connections run with SQLite's defensive settings and an
// untrusted schema. Every problem goes to the engine log as an error.
class SqliteStore final : public KeyValueStore {
public:
    enum class Access {
        ReadWrite,
        ReadOnly,  // read the saved values, never write (another copy of the game owns the file)
    };

    explicit SqliteStore(std::filesystem::path file, Access access = Access::ReadWrite);
    // A store that keeps its values in memory only (no usable data directory).
    SqliteStore();
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool hasKey(std::string_view key) const override;
    std::int32_t getInt(std::string_view key) const override;
    std::optional<std::string> getString(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    Entries entries() const override { return values_; }
    // One transaction: the file holds the old keys or the new ones, never a mix.
    bool replaceAll(const Entries& entries, std::string& error) override;
    // A copy of the store as it stands, WAL included, as "<file>.<tag>-<time>"
    // beside it (named as a broken file is when moved aside). Empty, with
    // `error`, when none could be made.
    std::filesystem::path keepCopy(std::string_view tag, std::string& error);
    // Checkpoints the WAL into the database file and retries writes that failed.
    void maintenance() override;
    // Waits until every write made so far is safe from a power loss too; false
    // when the disk refused a sync since the last flush (logged as an error).
    bool flush();
    // Waits for the checkpoint maintenance() asked for (tools and tests).
    void settle();

    // False when the values live in memory only.
    bool isPersistent() const { return db_ != nullptr && !readOnly_; }
    // True when the saved values were read but changes stay in memory.
    bool isReadOnly() const { return readOnly_; }
    const std::filesystem::path& file() const { return file_; }
    // Where a broken file was moved at open (empty when none was).
    const std::filesystem::path& movedAsideTo() const { return movedAside_; }
    // Keys whose last write did not reach the disk yet (retried, oldest first,
    // with the next write and in maintenance()).
    std::size_t unsavedCount() const { return unsaved_.size(); }

private:
    struct OpenFailure {
        int code = 0;
        std::string message;
    };

    bool tryOpen(OpenFailure& failure);
    bool tryOpenReadOnly(OpenFailure& failure);
    void becomeReadOnly(const std::string& why);
    bool checkSchema(OpenFailure& failure);
    bool prepareStatements(OpenFailure& failure);
    bool loadAll(OpenFailure& failure);
    void closeDatabase();
    void moveAside(const OpenFailure& failure);
    std::string asideName(std::string_view tag) const;
    bool save(const std::string& key);
    int writeRow(const std::string& key);
    void checkpoint(int mode);
    void reportKind(std::string_view key, const char* what) const;

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* putInt_ = nullptr;
    sqlite3_stmt* putText_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::unique_ptr<BackgroundSync> walSync_;
    std::unique_ptr<BackgroundCheckpoint> checkpointer_;
    std::map<std::string, Value, std::less<>> values_;
    // Keys whose last write failed, oldest first.
    std::vector<std::string> unsaved_;
    // Keys already reported for holding the other kind of value than asked for.
    mutable std::set<std::string, std::less<>> reportedKind_;
    bool readOnly_ = false;
    bool reportedReadOnly_ = false;
};

}  // namespace engine
