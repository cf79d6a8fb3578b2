#include "engine/platform/SqliteStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include <sqlite3.h>

#include "engine/platform/BackgroundCheckpoint.h"
#include "engine/platform/BackgroundSync.h"
#include "engine/platform/DataDirectory.h"
#include "engine/scene/Log.h"

namespace engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)";
constexpr const char* kPutInt =
    "INSERT INTO kv(key, int_value, text_value) VALUES(?1, ?2, NULL) "
    "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL";
constexpr const char* kPutText =
    "INSERT INTO kv(key, int_value, text_value) VALUES(?1, NULL, ?2) "
    "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value";
constexpr const char* kRemove = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, int_value, text_value FROM kv";

// Failures that say the file itself is unusable (as opposed to a directory we
// may not write, a full disk or another process holding a lock).
bool fileIsBroken(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // a table of ours with the wrong shape
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    return std::filesystem::path(file.string() + suffix);
}

// A new database or WAL file is only durable once its directory entry is.
void syncDirectory(const std::filesystem::path& directory) {
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A path in an SQLite URI: '?', '#' and '%' would end or escape the path part.
std::string encodeUriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string inQuotes(std::string_view key) { return logQuote(key); }

// The file with its folder's links resolved: the folder may be a link (a data
// directory kept on another disk), while the file itself is opened without
// following one, and SQLite's NOFOLLOW refuses a link anywhere in the path.
std::filesystem::path resolvedFolder(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::canonical(file.has_parent_path() ? file.parent_path() : ".", ec);
    return ec ? file : folder / file.filename();
}

// A file crafted or edited by another program must not run its own SQL in
// our connection (triggers, views) nor be able to damage itself through it.
void makeDefensive(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

// Why the database's schema is not one this store may write into (empty when
// it is, or when the file is new): the kv table must have exactly our three
// columns, and no trigger or view may exist. A trigger would quietly rewrite
// or delete the player's rows as we write them; we never make either, so one
// means another program's file. Other tables are left alone (a database the
// player pointed us at keeps what it had).
std::string foreignSchema(sqlite3* db, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return {};
    std::string why;
    bool table = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto text = [&](int column) {
            const unsigned char* value = sqlite3_column_text(stmt, column);
            return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        const std::string type = text(0), name = text(1);
        if (type == "table" && name == "kv") table = true;
        else if ((type == "trigger" || type == "view" || name == "kv") && why.empty())
            why = "it holds the " + type + " " + logQuote(name) + ", which this game never makes";
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE || !why.empty() || !table) {
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        return why;
    }
    rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('kv')", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return {};
    std::vector<std::string> columns;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        columns.push_back(std::string(name ? name : "") + " " + (type ? type : "") +
                          (sqlite3_column_int(stmt, 2) ? " pk" : ""));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return {};
    rc = SQLITE_OK;
    const std::vector<std::string> ours = {"key TEXT pk", "int_value INTEGER", "text_value TEXT"};
    if (columns != ours) {
        std::string shape;
        for (const auto& c : columns) shape += (shape.empty() ? "" : ", ") + c;
        return "its kv table has the columns (" + shape + "), not ours";
    }
    return {};
}

}  // namespace

SqliteStore::SqliteStore() = default;

SqliteStore::SqliteStore(std::filesystem::path file, Access access) : file_(std::move(file)) {
    // SQLite would follow a link out of the folder, and block on a FIFO.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (std::string why = DataDirectory::refusalOf(withSuffix(file_, suffix)); !why.empty()) {
            logError("[store] " + why + "; options are kept in memory only and will not be saved");
            return;
        }
    }
    OpenFailure failure;
    if (access == Access::ReadOnly) {
        std::error_code ec;
        if (!std::filesystem::exists(file_, ec) || tryOpenReadOnly(failure)) return;
        logError("[store] cannot read " + file_.string() + ": " + failure.message + "; playing from defaults");
        return;
    }
    if (tryOpen(failure)) {
        // SQLite may quietly fall back to reading only (an -shm it cannot map, say).
        if (sqlite3_db_readonly(db_, "main") == 1) becomeReadOnly("the database opened read-only");
        return;
    }
    if (fileIsBroken(failure.code)) {
        moveAside(failure);
        if (!movedAside_.empty() && tryOpen(failure)) return;
    }
    // A file we may not write (a read-only folder) still holds the player's progress.
    std::error_code ec;
    OpenFailure readFailure;
    if (movedAside_.empty() && std::filesystem::exists(file_, ec) && tryOpenReadOnly(readFailure)) {
        becomeReadOnly(failure.message);
        return;
    }
    logError("[store] cannot open " + file_.string() + ": " + failure.message +
             "; options are kept in memory only and will not be saved");
}

bool SqliteStore::tryOpenReadOnly(OpenFailure& failure) {
    // Plain read-only first (sees the WAL); immutable when not even the -shm can be made.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        const std::string uri = "file:" + encodeUriPath(resolvedFolder(file_).string()) + "?" + mode;
        int rc = sqlite3_open_v2(uri.c_str(), &db_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, 50);
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            makeDefensive(db_);
            if (checkSchema(failure) && loadAll(failure)) {
                readOnly_ = true;
                return true;
            }
        } else {
            failure = {rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
        }
        closeDatabase();
        values_.clear();
    }
    return false;
}

void SqliteStore::becomeReadOnly(const std::string& why) {
    if (readOnly_ && reportedReadOnly_) return;
    readOnly_ = true;
    reportedReadOnly_ = true;
    unsaved_.clear();
    logError("[store] " + file_.string() + " cannot be written (" + why +
             "); playing with the saved values, progress will not be saved");
}

SqliteStore::~SqliteStore() {
    if (!db_) return;
    maintenance();
    // The last checkpoint runs here, synced like every checkpoint.
    checkpointer_.reset();
    sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
    closeDatabase();
}

bool SqliteStore::tryOpen(OpenFailure& failure) {
    auto fail = [&](int code) {
        failure = {code, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)};
        closeDatabase();
        values_.clear();
        return false;
    };
    std::error_code ec;
    const bool filesExisted = std::filesystem::exists(file_, ec) && std::filesystem::exists(withSuffix(file_, "-wal"), ec);
    // NOFOLLOW: a link in the data directory must not lead the writes out of it.
    int rc = sqlite3_open_v2(resolvedFolder(file_).c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    makeDefensive(db_);
    // Until the file has proved sound, closing must not checkpoint or delete its WAL:
    // a broken file is moved aside with everything that belongs to it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Only another process (a person with the sqlite3 shell) can hold a lock; wait a little.
    sqlite3_busy_timeout(db_, 50);
    // Before anything writes to it: a file that is not ours is moved aside as it was.
    if (!checkSchema(failure)) {
        closeDatabase();
        return false;
    }

    // journal_mode answers with the mode in force; anything but "wal" means no WAL.
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(stmt);
    const bool wal = rc == SQLITE_ROW &&
                     std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "wal";
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return fail(rc);
    if (!wal) {
        failure = {SQLITE_CANTOPEN, "the database refused WAL journaling"};
        closeDatabase();
        return false;
    }

    // Checkpoints run only when we ask (maintenance and close), never inside a write.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    std::string verdict;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!verdict.empty()) verdict += "; ";
        verdict += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(rc);
    if (verdict != "ok") {
        failure = {SQLITE_CORRUPT, "integrity check failed: " + verdict};
        closeDatabase();
        return false;
    }

    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (!prepareStatements(failure) || !loadAll(failure)) {
        closeDatabase();
        values_.clear();
        return false;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // The WAL file stays after close, so a normal start creates no file and needs no directory sync.
    int persist = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    if (!filesExisted) syncDirectory(file_.parent_path());

    // A commit then only writes the WAL (safe from a crash of the game once it
    // returns) and the WAL's fsync runs on a thread of its own, so no write
    // waits for the disk. Without that thread every commit syncs itself.
    walSync_ = std::make_unique<BackgroundSync>(withSuffix(file_, "-wal"));
    checkpointer_ = std::make_unique<BackgroundCheckpoint>(file_);
    if (walSync_->isOpen() && checkpointer_->isOpen()) {
        // Safe without syncs of its own: commits are synced by walSync_, and
        // the WAL is only started over once the checkpointer has synced the
        // database with everything it held.
        sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    } else if (walSync_->isOpen()) {
        checkpointer_.reset();
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    } else {
        walSync_.reset();
        checkpointer_.reset();
    }
    return true;
}

bool SqliteStore::checkSchema(OpenFailure& failure) {
    int rc = SQLITE_OK;
    const std::string why = foreignSchema(db_, rc);
    if (rc != SQLITE_OK) {
        failure = {rc, sqlite3_errmsg(db_)};
        return false;
    }
    if (why.empty()) return true;
    // Moved aside like a damaged file: it is not ours to read or to write.
    failure = {SQLITE_FORMAT, "not a store of this game: " + why};
    return false;
}

bool SqliteStore::prepareStatements(OpenFailure& failure) {
    for (auto [sql, stmt] : {std::pair{kPutInt, &putInt_}, std::pair{kPutText, &putText_}, std::pair{kRemove, &remove_}}) {
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            failure = {rc, sqlite3_errmsg(db_)};
            return false;
        }
    }
    return true;
}

bool SqliteStore::loadAll(OpenFailure& failure) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        failure = {rc, sqlite3_errmsg(db_)};
        return false;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        if (sqlite3_column_type(stmt, 1) == SQLITE_INTEGER) {
            constexpr auto lo = std::numeric_limits<std::int32_t>::min();
            constexpr auto hi = std::numeric_limits<std::int32_t>::max();
            const sqlite3_int64 raw = sqlite3_column_int64(stmt, 1);
            if (raw < lo || raw > hi)
                logWarning("[store] " + inQuotes(key) + " holds " + std::to_string(raw) +
                           ", outside 32 bits; read as the nearest 32-bit value");
            values_[std::move(key)] = static_cast<std::int32_t>(std::clamp<sqlite3_int64>(raw, lo, hi));
        } else if (sqlite3_column_type(stmt, 1) == SQLITE_NULL && sqlite3_column_type(stmt, 2) != SQLITE_NULL) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            values_[std::move(key)] = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
        } else {
            logWarning("[store] " + inQuotes(key) + " in " + file_.string() + " holds no usable value; ignored");
        }
    }
    if (rc != SQLITE_DONE) failure = {rc, sqlite3_errmsg(db_)};
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

void SqliteStore::closeDatabase() {
    checkpointer_.reset();
    walSync_.reset();  // the last syncs finish before the connection goes
    for (sqlite3_stmt** stmt : {&putInt_, &putText_, &remove_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteStore::moveAside(const OpenFailure& failure) {
    namespace fs = std::filesystem;
    const std::string aside = asideName("corrupt");
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        logError("[store] " + file_.string() + " is not a usable database (" + failure.message +
                 ") and could not be moved aside: " + ec.message());
        return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = withSuffix(file_, suffix);
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, aside + suffix, ec);
        if (ec) {
            // A stale WAL must not be replayed into the fresh database.
            fs::remove(companion, ec);
        }
    }
    movedAside_ = aside;
    logError("[store] " + file_.string() + " is not a usable database (" + failure.message + "); moved it to " +
             aside + " and starting from defaults");
}

// "<file>.<tag>-YYYYMMDD-HHMMSS", numbered when one of that second exists.
std::string SqliteStore::asideName(std::string_view tag) const {
    namespace fs = std::filesystem;
    const std::string stem = file_.string() + "." + std::string(tag) + "-" + timestamp();
    std::string aside = stem;
    for (int n = 1; fs::exists(aside) || fs::exists(aside + "-wal"); ++n) aside = stem + "-" + std::to_string(n);
    return aside;
}

std::filesystem::path SqliteStore::keepCopy(std::string_view tag, std::string& error) {
    if (!db_) {
        error = "the store is not kept in a file";
        return {};
    }
    const std::string aside = asideName(tag);
    // VACUUM INTO writes one self-contained database of what the connection
    // sees (the WAL's commits too), without stopping the game's writes.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, aside.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        std::error_code ec;
        std::filesystem::remove(aside, ec);
        error = "could not copy " + file_.string() + " to " + aside + ": " + error;
        return {};
    }
    syncDirectory(file_.parent_path());
    return aside;
}

bool SqliteStore::replaceAll(const Entries& entries, std::string& error) {
    if (!db_ || readOnly_) {
        error = readOnly_ ? file_.string() + " cannot be written" : "the store is kept in memory only";
        return false;
    }
    Entries before = std::move(values_);
    values_ = entries;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; DELETE FROM kv", nullptr, nullptr, nullptr);
    for (auto it = values_.begin(); rc == SQLITE_OK && it != values_.end(); ++it) {
        rc = writeRow(it->first);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = "could not write " + file_.string() + ": " + sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        values_ = std::move(before);
        logError("[store] " + error + "; the store is as it was");
        return false;
    }
    unsaved_.clear();
    reportedKind_.clear();
    if (walSync_) walSync_->request();
    return true;
}

bool SqliteStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t SqliteStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    if (!value) reportKind(key, "text where a number belongs; read as 0");
    return value ? *value : 0;
}

std::optional<std::string> SqliteStore::getString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const auto* value = std::get_if<std::string>(&it->second);
    if (!value) {
        reportKind(key, "a number where text belongs; read as absent");
        return std::nullopt;
    }
    return *value;
}

// A file edited by hand (or by another program) can hold either kind under
// any key: said once per key, so a value read every frame does not flood the log.
void SqliteStore::reportKind(std::string_view key, const char* what) const {
    if (!reportedKind_.insert(std::string(key)).second) return;
    logWarning("[store] " + inQuotes(key) + " in " + file_.string() + " holds " + what);
}

void SqliteStore::setInt(std::string_view key, std::int32_t value) {
    auto [it, added] = values_.try_emplace(std::string(key), value);
    if (!added) it->second = value;
    save(it->first);
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
    auto [it, added] = values_.try_emplace(std::string(key), std::string(value));
    if (!added) it->second = std::string(value);
    save(it->first);
}

void SqliteStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    const std::string name = it->first;
    values_.erase(it);
    save(name);
}

int SqliteStore::writeRow(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    auto it = values_.find(key);
    if (it == values_.end()) {
        stmt = remove_;
    } else if (const auto* number = std::get_if<std::int32_t>(&it->second)) {
        stmt = putInt_;
        sqlite3_bind_int(stmt, 2, *number);
    } else {
        stmt = putText_;
        const auto& text = std::get<std::string>(it->second);
        sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

bool SqliteStore::save(const std::string& key) {
    if (!db_ || readOnly_) return false;
    // Writes that failed earlier go first and in the order they were made, in
    // one transaction with this one: a newer value never lands while an older
    // one of another key is still missing from the file.
    std::vector<std::string> batch;
    for (const auto& pending : unsaved_)
        if (pending != key) batch.push_back(pending);
    batch.push_back(key);
    const bool together = batch.size() > 1;
    int rc = together ? sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
    if (rc == SQLITE_OK) {
        for (const auto& name : batch) {
            rc = writeRow(name);
            if (rc != SQLITE_DONE) break;
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    std::string message = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
    if (together && rc == SQLITE_OK) {
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) message = sqlite3_errmsg(db_);
    }
    if (together && rc != SQLITE_OK && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN)) {
        // Retrying cannot help: say it once, then play on in memory.
        becomeReadOnly(message);
        return false;
    }
    if (rc != SQLITE_OK) {
        // This key's write is now the newest that is missing.
        std::erase(unsaved_, key);
        unsaved_.push_back(key);
        logError("[store] could not save " + inQuotes(key) + " to " + file_.string() + ": " + message +
                 "; the value is kept in memory and saving is retried");
        return false;
    }
    unsaved_.clear();
    if (walSync_) walSync_->request();
    return true;
}

bool SqliteStore::flush() {
    return walSync_ ? walSync_->wait() : true;
}

void SqliteStore::settle() {
    if (checkpointer_) checkpointer_->wait();
}

void SqliteStore::maintenance() {
    if (!db_ || readOnly_) return;
    // The newest missing write carries the older ones with it.
    if (!unsaved_.empty()) save(std::string(unsaved_.back()));
    if (checkpointer_) checkpointer_->request();
    else checkpoint(SQLITE_CHECKPOINT_PASSIVE);
}

void SqliteStore::checkpoint(int mode) {
    if (readOnly_) return;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
        logWarning("[store] checkpoint of " + file_.string() + " failed: " + sqlite3_errmsg(db_));
}

}  // namespace engine
