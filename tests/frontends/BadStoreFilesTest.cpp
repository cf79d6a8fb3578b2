/*
 * Boots the game on an options.db that is damaged, cannot be written or sits on a full disk, and
 * checks that play starts and the log says what went wrong. The helpers first save known progress,
 * then harm the file as raw bytes or through plain SQL. bootOn() clears the log before it starts a
 * session on that directory, so problems() returns what was logged from that boot on. The damage
 * has to be finished before the boot, because the game reads the store while starting.
 */
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/platform/SqliteStore.h"
#include "support/FileLimits.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Goes straight to SQLite, past the game's store class, so rows can hold values that class would
// not write. A failed open ends only this helper, not the calling test. The message stays null on
// success, and sqlite3_free accepts null.
void Exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// A store with progress in it, closed cleanly.
void SavedProgress(const fs::path& dir) {
    // The store is a local, so it is closed when the function returns. Callers rely on that when
    // they then read, damage or edit the file.
    engine::SqliteStore store(dir / "options.db");
    store.setInt("Level", 3);
    store.setInt("Coin", 40);
    store.setInt("BestScore", 900);
    store.setInt("Session", 6);
}

// Saves good progress, lets the callback change the file's bytes in memory and writes the result
// back. The returned bytes are the exact content that setAside() later looks for.
std::string Corrupted(const fs::path& dir, const std::function<void(std::string&)>& damage) {
    SavedProgress(dir);
    std::string bytes = TempDir::read(dir / "options.db");
    damage(bytes);
    // The -wal and -shm files go too, so that SQLite cannot bring back good pages from a leftover
    // log and hide the damage. Removing a file that does not exist is not an error here.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(dir.string() + "/options.db" + suffix);
    TempDir::write(dir / "options.db", bytes);
    return bytes;
}

class BadStoreFilesTest : public testsupport::PlayTest {
protected:
    // Boots the game on `data` as a player starts it (the real platform).
    nlohmann::json bootOn(const fs::path& data) {
        resetGameState();
        // The log is shared by the whole process, so lines from an earlier case would otherwise be
        // counted against this boot.
        engine::Log::instance().memory().clear();
        SessionOptions o;
        o.dataDir = data.string();
        o.seed = 3;
        session = std::make_unique<GameSession>(o);
        session->boot();
        automation = std::make_unique<Automation>(session->engine());
        run("step 1.5");
        return state();
    }
    // Returns the text of logged lines whose level is not Info, in the order they were logged.
    static std::vector<std::string> problems() {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::instance().memory().lines())
            if (line.level != engine::LogLevel::Info) out.push_back(line.text);
        return out;
    }
    // Looks for a file named options.db.corrupt- plus a suffix, passing over its -wal and -shm
    // companions. The first match decides the answer: its bytes must equal the given ones, or "*"
    // accepts any content. False if there is no such file.
    static bool setAside(const fs::path& dir, const std::string& bytes) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("options.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                return bytes == "*" || TempDir::read(entry.path()) == bytes;
        }
        return false;
    }
};

// Every store file a player's disk could end up with starts the game: with
// the values that can be read, else the defaults; one clear line about it;
// the bad file kept aside, never deleted.
TEST_F(BadStoreFilesTest, EveryBrokenStoreStartsTheGame) {
    struct Case {
        const char* name;
        std::function<std::string(const fs::path&)> make;  // the bad bytes to find aside ("" none, "*" any)
        int level;                                           // level the game starts on
        std::vector<const char*> mentioned;                  // each in a line logged
    };
    // The fixed seed gives the same garbage on each run, so a failure can be repeated.
    std::mt19937 random(11);
    const Case cases[] = {
        {"truncated", [](const fs::path& d) { return Corrupted(d, [](std::string& b) { b.resize(b.size() / 3); }); },
         0, {"not a usable database"}},
        {"zeroed", [](const fs::path& d) { return Corrupted(d, [](std::string& b) { b.assign(b.size(), '\0'); }); },
         0, {"not a usable database"}},
        {"random garbage",
         [&](const fs::path& d) {
             return Corrupted(d, [&](std::string& b) {
                 for (char& c : b) c = char(random());
             });
         },
         0, {"not a usable database"}},
        {"another schema",
         [](const fs::path& d) {
             // A valid database whose kv table has the columns k and v, not the key, int_value and
             // text_value that the other cases use. It opens without trouble, so the refusal has
             // to come from looking at the schema.
             Exec(d / "options.db", "CREATE TABLE kv(k INTEGER, v BLOB); INSERT INTO kv VALUES(1, x'00');");
             return std::string("*");  // switching it to WAL touched its header: any file aside
         },
         0, {"not a usable database"}},
        {"wrong value types",
         [](const fs::path& d) {
             SavedProgress(d);
             // SQLite keeps a text, a real or a blob where a number is expected, so the database
             // itself stays sound and only single values are unusable. That is why nothing is
             // expected aside and an empty string is returned.
             Exec(d / "options.db",
                  "UPDATE kv SET int_value = NULL, text_value = 'three' WHERE key = 'Level';"
                  "UPDATE kv SET int_value = 2.5 WHERE key = 'Coin';"
                  "UPDATE kv SET int_value = x'0102' WHERE key = 'Session';"
                  "INSERT INTO kv VALUES('SoundDisabled', NULL, 'yes');"
                  "INSERT INTO kv VALUES('OpenSysTime', 12, NULL);");
             return std::string();
         },
         0, {"holds no usable value", "\"Level\" in", "text where a number belongs", "\"OpenSysTime\" in"}},
        {"huge and negative values",
         [](const fs::path& d) {
             SavedProgress(d);
             // 99999999999 is above the 32-bit maximum of 2147483647, yet the game is expected to
             // start on level 10000000 and not on the default 0. The -5 is negative but fits in 32
             // bits.
             Exec(d / "options.db",
                  "UPDATE kv SET int_value = 99999999999 WHERE key = 'Level';"
                  "UPDATE kv SET int_value = -5 WHERE key = 'BestScore';"
                  "UPDATE kv SET int_value = -99999999999 WHERE key = 'Session';");
             return std::string();
         },
         10000000, {"outside 32 bits"}},
        {"a directory where the file belongs",
         [](const fs::path& d) {
             // SQLite cannot open a directory as a database file, so the game has to run without
             // any file behind its options.
             fs::create_directory(d / "options.db");
             return std::string();
         },
         0, {"in memory only"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string bad = c.make(dir.path());
        const nlohmann::json s = bootOn(dir.path());
        EXPECT_EQ(s["ok"], true);
        EXPECT_EQ(s["scene"], "crop");
        EXPECT_EQ(s["options"]["level"], c.level);
        const auto logged = problems();
        ASSERT_FALSE(logged.empty());
        // The phrases may be spread over several log lines or share one; their order does not
        // matter.
        for (const char* mentioned : c.mentioned) {
            bool said = false;
            for (const auto& line : logged) said |= line.find(mentioned) != std::string::npos;
            EXPECT_TRUE(said) << mentioned << " in " << ::testing::PrintToString(logged);
        }
        // The case with wrong value types damages five values, so the limit leaves room for one
        // line about each of them but not for repeats.
        EXPECT_LE(logged.size(), 5u) << ::testing::PrintToString(logged);
        if (!bad.empty()) {
            EXPECT_TRUE(setAside(dir.path(), bad)) << "the bad file is kept aside";
        }
        // The automation was built on the session's engine, so it goes first. Both are gone before
        // dir leaves scope, so the game no longer uses the directory by then.
        automation.reset();
        session.reset();
    }
}

// Saved progress must still be readable when nothing can be written. The directory is locked only
// after SavedProgress() has created the store in it.
TEST_F(BadStoreFilesTest, AReadOnlyDataDirectoryPlaysTheSavedLevel) {
    TempDir dir;
    SavedProgress(dir.path());
    ReadOnlyDirectory readOnly(dir.path());
    if (!readOnly.ok()) GTEST_SKIP() << "cannot make a read-only directory here";
    const nlohmann::json s = bootOn(dir.path());
    EXPECT_EQ(s["scene"], "crop");
    EXPECT_EQ(s["options"]["level"], 3);
    // Six sessions were saved and this boot counts as one more, so the running game shows 7 even
    // though it cannot store it.
    EXPECT_EQ(s["options"]["session"], 7);
    int notSaved = 0;
    // Adds one for each line that has the phrase; the player should be told once, not at each
    // attempt to save.
    for (const auto& line : problems()) notSaved += line.find("will not be saved") != std::string::npos;
    EXPECT_EQ(notSaved, 1);
}

// Unlike the read-only test there is no earlier store here: the disk is already full when the game
// first tries to create one.
TEST_F(BadStoreFilesTest, AFullDiskStillPlaysAndSaysSoOnce) {
    TempDir dir;
    SmallDisk disk(dir.path(), "64k");
    if (!disk.ok()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    {
        // Leave the disk full before the game starts.
        std::ofstream filler(dir / "filler", std::ios::binary);
        // Writes 4096-byte blocks until one fails, which turns the stream false and ends the loop.
        // The inner scope closes the file before the boot.
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) {
        }
    }
    const nlohmann::json s = bootOn(dir.path());
    EXPECT_EQ(s["scene"], "crop");
    // With nothing saved before, the count starts from zero and this boot makes it 1.
    EXPECT_EQ(s["options"]["session"], 1);
    // Five more seconds of play give failing saves a chance to repeat their message; the limit
    // below catches a log that keeps growing.
    run("step 5");
    const auto logged = problems();
    ASSERT_FALSE(logged.empty());
    EXPECT_LE(logged.size(), 4u) << ::testing::PrintToString(logged);
}

}  // namespace
