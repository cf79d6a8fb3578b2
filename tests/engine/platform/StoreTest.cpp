#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/platform/BackgroundSync.h"
#include "engine/scene/Log.h"
#include "engine/platform/SqliteStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::SqliteStore;

namespace {

struct Row {
    std::string key;
    std::optional<long long> intValue;
    std::optional<std::string> textValue;
};

// Reads the table through a connection of its own, as a person with the sqlite3 shell would.
std::vector<Row> rowsIn(const fs::path& file) {
    sqlite3* db = nullptr;
    std::vector<Row> rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM kv ORDER BY key", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            Row row;
            row.key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (sqlite3_column_type(stmt, 1) != SQLITE_NULL) row.intValue = sqlite3_column_int64(stmt, 1);
            if (sqlite3_column_type(stmt, 2) != SQLITE_NULL)
                row.textValue = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            rows.push_back(row);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

void execIn(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// The first column of the statement's first row, through a connection of its own.
long long pragmaIn(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    long long value = -1;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        value = sqlite3_column_int64(stmt, 0);
    } else {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::instance().memory().lines())
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    return out;
}

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::instance().memory().clear(); }

    TempDir dir;
    fs::path file = dir / "options.db";
};

TEST_F(StoreTest, ValuesSurviveReopenWithIntAndTextKeptApart) {
    {
        SqliteStore store(file);
        ASSERT_TRUE(store.isPersistent());
        store.setInt("Coin", 250);
        store.setInt("Level", -4);
        store.setInt("Big", 2147483647);
        store.setString("OpenSysTime", "-8584965812340000000");
        store.setString("Empty", "");
        store.setString("Name", "Gärtner");
        store.setInt("Switch", 1);
        store.setString("Switch", "now text");  // a key changes its type
        store.setInt("Gone", 7);
        store.deleteKey("Gone");
        store.deleteKey("NeverThere");
    }
    SqliteStore store(file);
    EXPECT_EQ(store.getInt("Coin"), 250);
    EXPECT_EQ(store.getInt("Level"), -4);
    EXPECT_EQ(store.getInt("Big"), 2147483647);
    EXPECT_EQ(store.getString("OpenSysTime"), "-8584965812340000000");
    EXPECT_EQ(store.getString("Empty"), "");
    EXPECT_TRUE(store.hasKey("Empty"));
    EXPECT_EQ(store.getString("Name"), "Gärtner");
    EXPECT_EQ(store.getString("Switch"), "now text");

    // Absent keys and keys of the other type.
    EXPECT_FALSE(store.hasKey("Gone"));
    EXPECT_FALSE(store.hasKey("Missing"));
    EXPECT_EQ(store.getInt("Missing"), 0);
    EXPECT_EQ(store.getString("Missing"), std::nullopt);
    EXPECT_EQ(store.getInt("Name"), 0);
    EXPECT_EQ(store.getString("Coin"), std::nullopt);
    EXPECT_TRUE(errors().empty());
}

TEST_F(StoreTest, EachKeyIsOneReadableRowCommittedAtOnce) {
    SqliteStore store(file);
    for (int i = 0; i < 20; ++i) store.setInt("Coin", i);
    store.setString("Name", "Ann");
    store.setInt("Name", 3);
    store.setString("RegDay", "23.12.2026");
    EXPECT_TRUE(store.flush());  // the background sync of the WAL reached the disk

    // Another connection sees every write while the store is still open.
    const auto rows = rowsIn(file);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].key, "Coin");
    EXPECT_EQ(rows[0].intValue, 19);
    EXPECT_EQ(rows[0].textValue, std::nullopt);
    EXPECT_EQ(rows[1].key, "Name");
    EXPECT_EQ(rows[1].intValue, 3);
    EXPECT_EQ(rows[1].textValue, std::nullopt);
    EXPECT_EQ(rows[2].key, "RegDay");
    EXPECT_EQ(rows[2].intValue, std::nullopt);
    EXPECT_EQ(rows[2].textValue, "23.12.2026");
}

TEST_F(StoreTest, AWriteFollowedByFlushHasBeenSyncedToTheDisk) {
    SqliteStore store(file);
    ASSERT_TRUE(store.isPersistent());
    for (const char* key : {"Coin", "Level"}) {
        SCOPED_TRACE(key);
        const std::uint64_t before = engine::BackgroundSync::completedSyncs();
        store.setInt(key, 3);
        EXPECT_TRUE(store.flush());
        EXPECT_GT(engine::BackgroundSync::completedSyncs(), before) << "flush() returned before the WAL was synced";
    }
}

TEST_F(StoreTest, AnAcknowledgedWriteSurvivesTheProcessDying) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No destructor, no checkpoint, no close: the process just ends.
        auto* store = new SqliteStore(file);
        store->setInt("Coin", 42);
        store->setString("RegDay", "01.02.2027");
        _exit(store->isPersistent() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    SqliteStore store(file);
    EXPECT_EQ(store.getInt("Coin"), 42);
    EXPECT_EQ(store.getString("RegDay"), "01.02.2027");
}

TEST_F(StoreTest, WritesStayInTheWalUntilMaintenanceCheckpoints) {
    // A copy of the main file alone shows what has been checkpointed.
    auto checkpointedRows = [&] {
        const fs::path copy = dir / "copy.db";
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
        const auto rows = rowsIn(copy);
        fs::remove(copy);
        return rows.size();
    };
    SqliteStore store(file);
    store.maintenance();
    store.settle();
    for (int i = 0; i < 50; ++i) store.setInt("Key" + std::to_string(i), i);
    EXPECT_EQ(checkpointedRows(), 0u);
    store.maintenance();
    store.settle();
    EXPECT_EQ(checkpointedRows(), 50u);
    // The checkpoint runs on a thread of its own; writes go on meanwhile. One that
    // meets a write leaves the newest pages in the WAL (the main file alone is then
    // no snapshot at all), so the file is read only after a quiet one.
    store.maintenance();
    for (int i = 50; i < 60; ++i) store.setInt("Key" + std::to_string(i), i);
    store.settle();
    store.maintenance();
    store.settle();
    EXPECT_EQ(checkpointedRows(), 60u);
    // Later writes start the WAL over without a sync on this thread and still read back.
    store.setInt("Key0", 100);
    store.flush();
    SqliteStore again(file);
    EXPECT_EQ(again.getInt("Key0"), 100);
    EXPECT_EQ(again.getInt("Key59"), 59);
}

TEST_F(StoreTest, BrokenFilesAreMovedAsideAndPlayStartsFromDefaults) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badPages("SQLite format 3", 16);
    badPages += std::string(4096 * 3, '\x5a');
    // A real store whose table page was overwritten.
    std::string damaged;
    {
        TempDir scratch;
        {
            SqliteStore store(scratch / "options.db");
            for (int i = 0; i < 10; ++i) store.setInt("Key" + std::to_string(i), i);
        }
        damaged = TempDir::read(scratch / "options.db");
        EXPECT_GE(damaged.size(), 8192u);
        damaged.replace(4096, 200, std::string(200, '\xee'));
    }
    // A real store whose key index was overwritten: loading scans the table
    // and never reads the index, so only the integrity check can find it.
    std::string damagedIndex;
    {
        TempDir scratch;
        const fs::path store = scratch / "options.db";
        {
            SqliteStore made(store);
            for (int i = 0; i < 10; ++i) made.setInt("Key" + std::to_string(i), i);
        }
        const long long page = pragmaIn(store, "PRAGMA page_size");
        const long long root = pragmaIn(store, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_kv_1'");
        ASSERT_GT(root, 1);
        damagedIndex = TempDir::read(store);
        ASSERT_GE(damagedIndex.size(), std::size_t(root * page));
        damagedIndex.replace(std::size_t((root - 1) * page), 200, std::string(200, '\xee'));
    }
    const std::vector<Case> cases = {
        {"garbage", "this is not a database at all, just some text that got here somehow\n"},
        {"sqlite header with garbage pages", badPages},
        {"damaged table page", damaged},
        {"damaged index page", damagedIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const fs::path path = caseDir / "options.db";
        TempDir::write(path, c.bytes);
        TempDir::write(caseDir / "options.db-wal", "stale wal");
        engine::Log::instance().memory().clear();
        {
            SqliteStore store(path);
            EXPECT_TRUE(store.isPersistent());
            EXPECT_FALSE(store.hasKey("Coin"));
            EXPECT_EQ(store.getInt("Coin"), 0);
            store.setInt("Coin", 5);

            const fs::path aside = store.movedAsideTo();
            ASSERT_FALSE(aside.empty());
            EXPECT_EQ(aside.parent_path(), caseDir.path());
            EXPECT_TRUE(aside.filename().string().starts_with("options.db.corrupt-")) << aside;
            EXPECT_EQ(TempDir::read(aside), c.bytes);
            EXPECT_EQ(TempDir::read(aside.string() + "-wal"), "stale wal");

            const auto logged = errors();
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_NE(logged[0].find(path.string()), std::string::npos) << logged[0];
            EXPECT_NE(logged[0].find(aside.string()), std::string::npos) << logged[0];
            EXPECT_NE(logged[0].find("not a usable database ("), std::string::npos) << logged[0];
        }
        SqliteStore reopened(path);
        EXPECT_EQ(reopened.getInt("Coin"), 5);
        EXPECT_TRUE(reopened.movedAsideTo().empty());
    }
}

TEST_F(StoreTest, EmptyFileAndForeignDatabaseAreAdopted) {
    TempDir::write(file, "");
    {
        SqliteStore store(file);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_TRUE(store.movedAsideTo().empty());
        store.setInt("Level", 3);
    }
    EXPECT_EQ(SqliteStore(file).getInt("Level"), 3);

    // A valid database without our table gets the table and keeps what it had.
    const fs::path other = dir / "other.db";
    execIn(other, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me');");
    {
        SqliteStore store(other);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_TRUE(store.movedAsideTo().empty());
        store.setInt("Coin", 9);
    }
    EXPECT_EQ(SqliteStore(other).getInt("Coin"), 9);
    execIn(other, "SELECT text FROM notes");
    for (const auto& name : filesIn(dir.path()))
        EXPECT_EQ(name.string().find("corrupt"), std::string::npos) << name << " was moved aside";
    EXPECT_TRUE(errors().empty());
}

TEST_F(StoreTest, HandEditedValuesAreReadSafely) {
    { SqliteStore store(file); }
    execIn(file,
           "INSERT INTO kv VALUES('Huge', 99999999999, NULL);"
           "INSERT INTO kv VALUES('Tiny', -99999999999, NULL);"
           "INSERT INTO kv VALUES('Nothing', NULL, NULL);");
    SqliteStore store(file);
    EXPECT_EQ(store.getInt("Huge"), 2147483647);
    EXPECT_EQ(store.getInt("Tiny"), -2147483647 - 1);
    EXPECT_FALSE(store.hasKey("Nothing"));
    EXPECT_TRUE(errors().empty());
}

TEST_F(StoreTest, UnopenableLocationKeepsValuesInMemory) {
    TempDir::write(dir / "a-file", "x");
    SqliteStore store(dir / "a-file" / "options.db");
    EXPECT_FALSE(store.isPersistent());
    store.setInt("Coin", 12);
    store.setString("Name", "Bo");
    EXPECT_EQ(store.getInt("Coin"), 12);
    EXPECT_EQ(store.getString("Name"), "Bo");
    store.maintenance();
    EXPECT_TRUE(store.flush());  // nothing to wait for
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find((dir / "a-file" / "options.db").string()), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("in memory only"), std::string::npos) << logged[0];
}

TEST_F(StoreTest, AFailedWriteIsLoggedWithItsKeyAndRetriedLater) {
    SqliteStore store(file);
    store.setInt("Coin", 1);

    // Another connection holds the write lock, so our write cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("Coin", 2);
    EXPECT_EQ(store.getInt("Coin"), 2);
    EXPECT_EQ(store.unsavedCount(), 1u);
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("could not save \"Coin\""), std::string::npos) << logged[0];

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store.maintenance();
    EXPECT_EQ(store.unsavedCount(), 0u);
    EXPECT_EQ(rowsIn(file).at(0).intValue, 2);
}

// After a failure clears (a full disk freed, a lock let go), the next write
// of any key carries the failed ones with it, older first and all in one
// commit: the file never holds a newer value while an older write is missing,
// so a kill before the next maintenance loses nothing acknowledged in memory.
TEST_F(StoreTest, FailedWritesLandWithTheNextWriteOfAnyKeyBeforeIt) {
    SqliteStore store(file);
    store.setInt("Coin", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("Coin", 2);
    store.setString("OpenSysTime", "later");
    store.setInt("Coin", 3);  // the newest missing write is Coin again
    EXPECT_EQ(store.unsavedCount(), 2u);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    store.setInt("Level", 4);  // no maintenance in between
    EXPECT_EQ(store.unsavedCount(), 0u);
    const auto rows = rowsIn(file);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].key, "Coin");
    EXPECT_EQ(rows[0].intValue, 3);
    EXPECT_EQ(rows[1].key, "Level");
    EXPECT_EQ(rows[1].intValue, 4);
    EXPECT_EQ(rows[2].textValue, "later");
}

// A database another program made (or edited) to look like ours is not
// trusted with the player's progress: a trigger could delete every row we
// write, a view or other columns would read back nonsense. It is moved aside
// whole, like a broken file, with one line saying why, and play starts from
// defaults in a fresh store that keeps what is written to it.
TEST_F(StoreTest, AStoreThatIsNotOursIsMovedAsideAndSaidSo) {
    struct Case {
        const char* name;
        const char* sql;
        const char* said;
    };
    const Case cases[] = {
        {"a trigger that deletes every row",
         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);"
         "INSERT INTO kv VALUES('Level', 7, NULL);"
         "CREATE TRIGGER wipe AFTER INSERT ON kv BEGIN DELETE FROM kv; END;",
         "the trigger \"wipe\""},
        {"a trigger on another table",
         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);"
         "CREATE TABLE log(x); CREATE TRIGGER t AFTER INSERT ON log BEGIN DELETE FROM kv; END;",
         "the trigger \"t\""},
        {"kv is a view", "CREATE TABLE rows(a, b, c); CREATE VIEW kv AS SELECT a AS key, b AS int_value, c AS text_value FROM rows;",
         "the view \"kv\""},
        {"a view beside kv",
         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);"
         "CREATE VIEW v AS SELECT * FROM kv;",
         "the view \"v\""},
        {"kv with other columns", "CREATE TABLE kv(key TEXT, value BLOB);", "columns (key TEXT, value BLOB)"},
        {"kv without its key", "CREATE TABLE kv(key TEXT, int_value INTEGER, text_value TEXT);",
         "columns (key TEXT, int_value INTEGER, text_value TEXT)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        const fs::path db = here / "options.db";
        execIn(db, c.sql);
        const std::string bytes = TempDir::read(db);
        engine::Log::instance().memory().clear();
        {
            SqliteStore store(db);
            EXPECT_TRUE(store.isPersistent());
            ASSERT_FALSE(store.movedAsideTo().empty());
            EXPECT_TRUE(TempDir::read(store.movedAsideTo()) == bytes) << "the file moved aside is not as it was";
            EXPECT_FALSE(store.hasKey("Level"));
            const auto logged = errors();
            ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
            EXPECT_NE(logged[0].find("not a store of this game"), std::string::npos) << logged[0];
            EXPECT_NE(logged[0].find(c.said), std::string::npos) << logged[0];
            EXPECT_NE(logged[0].find("moved it to"), std::string::npos) << logged[0];
            store.setInt("Coin", 9);
            store.setInt("Level", 2);
        }
        SqliteStore again(db);
        EXPECT_TRUE(again.movedAsideTo().empty());
        EXPECT_EQ(again.getInt("Coin"), 9);
        EXPECT_EQ(again.getInt("Level"), 2);
    }
}

}  // namespace
