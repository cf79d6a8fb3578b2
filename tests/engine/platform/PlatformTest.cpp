/*
 * Checks how the platform layer picks a data directory, loads settings, opens the store, analytics
 * and log in that directory, and what still works when a file or the directory cannot be used.
 * Constructing engine::Platform fills engine.services(), and destroying it clears the store and
 * analytics pointers again, so several tests end that scope before they read the files back.
 * Failures are judged by the Error lines in the shared in-memory log, which SetUp clears and which
 * some tests clear again just before the step whose errors they count.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Analytics.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SqliteStore.h"
#include "support/FileLimits.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    // An empty optional marks a variable that did not exist before, so it is removed again and not
    // left behind as an empty string, which a program can tell apart from unset.
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    // Null removes the variable. The old value is saved only on the first call for a name, so
    // setting the same name twice still restores what was there before the test.
    void set(const std::string& name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            // The text is copied because the pointer from getenv may stop being valid once setenv
            // changes the environment.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name.c_str(), value, 1);
        else ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Info and warning lines are left out, so a test can expect exactly one error while haptics or
// logInfo write to the same log.
std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::instance().memory().lines())
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    return out;
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::instance().memory().clear(); }
    TempDir dir;
};

TEST_F(PlatformTest, DataDirectoryPrecedence) {
    struct Case {
        const char* name;
        const char* commandLine;
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The rows go down the order of precedence, with the stronger sources emptied or unset one
    // after another. "harvestday" is appended to XDG_DATA_HOME and to the HOME fallback, but the
    // command line and HARVESTDAY_DATA_DIR are taken as they are. A null field means unset, while
    // "" sets the variable to an empty string.
    const Case cases[] = {
        {"command line first", "/cli", "/own", "/xdg", "/home/u", "/cli"},
        {"then HARVESTDAY_DATA_DIR", "", "/own", "/xdg", "/home/u", "/own"},
        {"then XDG_DATA_HOME", "", nullptr, "/xdg", "/home/u", "/xdg/harvestday"},
        {"empty variables count as unset", "", "", "", "/home/u", "/home/u/.local/share/harvestday"},
        {"relative XDG_DATA_HOME is ignored", "", nullptr, "xdg", "/home/u", "/home/u/.local/share/harvestday"},
        {"nothing at all", "", nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one row, so the real environment is back before the next row starts.
        EnvGuard env;
        env.set("HARVESTDAY_DATA_DIR", c.own);
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        EXPECT_EQ(engine::DataDirectory::resolve(c.commandLine), fs::path(c.expected));
    }
}

TEST_F(PlatformTest, DataDirectoryIsCreatedOrTheFailureSaysWhy) {
    // Neither "a" nor "b" exists yet, so open has to create both levels.
    const auto nested = engine::DataDirectory::open((dir / "a" / "b").string());
    EXPECT_TRUE(nested.ok());
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
    EXPECT_EQ(nested.file("options.db"), dir / "a" / "b" / "options.db");

    TempDir::write(dir / "a-file", "x");
    // Two ways to fail: the path itself is a regular file, or one of its parents is. Neither can
    // become a directory.
    for (const fs::path& bad : {dir / "a-file", dir / "a-file" / "sub"}) {
        engine::Log::instance().memory().clear();
        const auto failed = engine::DataDirectory::open(bad.string());
        EXPECT_FALSE(failed.ok()) << bad;
        EXPECT_NE(failed.error().find(bad.string()), std::string::npos) << failed.error();
        EXPECT_EQ(errors().size(), 1u);
    }

    EnvGuard env;
    env.set("HARVESTDAY_DATA_DIR", nullptr);
    env.set("XDG_DATA_HOME", nullptr);
    env.set("HOME", nullptr);
    // With no argument and no variable set, resolve has no path to give, and open reports failure
    // instead of falling back to some other folder.
    EXPECT_FALSE(engine::DataDirectory::open().ok());
}

TEST_F(PlatformTest, SettingsComeFromTheShippedFileAndTheDataDirectoryOverrides) {
    // The empty second argument means no data directory, so the values are those of the shipped
    // file alone.
    const auto shipped = engine::Settings::load(engine::Settings::defaultConfigDirectory(), {});
    EXPECT_EQ(shipped.adNetwork, "none");
    EXPECT_EQ(shipped.analytics.gameKey, "");
    EXPECT_EQ(shipped.analytics.secretKey, "");

    // Names only the two analytics keys. The ad network must then keep its shipped value, which
    // shows that the override works field by field and does not replace the whole settings.
    TempDir::write(dir / "settings.json", R"({"analytics": {"gameKey": "g-123", "secretKey": "s3cr3t-value"}})");
    const auto overridden = engine::Settings::load(engine::Settings::defaultConfigDirectory(), dir.path());
    EXPECT_EQ(overridden.analytics.gameKey, "g-123");
    EXPECT_EQ(overridden.analytics.secretKey, "s3cr3t-value");
    EXPECT_EQ(overridden.adNetwork, "none");
    // Looks at lines of all levels, not just errors: the secret key must not turn up anywhere in
    // the log.
    for (const auto& text : engine::Log::instance().memory().texts())
        EXPECT_EQ(text.find("s3cr3t-value"), std::string::npos) << text;
    EXPECT_TRUE(errors().empty());
}

TEST_F(PlatformTest, BrokenSettingsAreLoggedAndDefaultsUsed) {
    struct Case {
        const char* name;
        const char* text;
        const char* expectedInError;
    };
    const Case cases[] = {
        {"not JSON", R"({"adNetwork": "Other",)", "parse error"},
        {"not an object", R"(["adNetwork"])", "must hold a JSON object"},
        {"wrong field type", R"({"adNetwork": 7, "analytics": {"gameKey": "g"}})", "adNetwork must be a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::instance().memory().clear();
        TempDir::write(dir / "settings.json", c.text);
        const auto settings = engine::Settings::load(engine::Settings::defaultConfigDirectory(), dir.path());
        // In the first row the text breaks off after "adNetwork" has been given as "Other"; a
        // value read before the error must not be kept.
        EXPECT_EQ(settings.adNetwork, "none");
        const auto logged = errors();
        // Stops the test when nothing was logged, since logged[0] is read next.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find((dir / "settings.json").string()), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find(c.expectedInError), std::string::npos) << logged[0];
    }
}

TEST_F(PlatformTest, DesktopHapticsLogsAndRecordsEachEffect) {
    engine::DesktopHaptics haptics;
    haptics.play(engine::HapticEffect::LightImpact);
    haptics.play(engine::HapticEffect::HeavyImpact);
    haptics.play(engine::HapticEffect::SoftImpact);
    EXPECT_EQ(haptics.played(), (std::vector<engine::HapticEffect>{engine::HapticEffect::LightImpact,
                                                                    engine::HapticEffect::HeavyImpact,
                                                                    engine::HapticEffect::SoftImpact}));
    // Compares the whole log, so a further line from the haptics would fail here too.
    EXPECT_EQ(engine::Log::instance().memory().texts(),
              (std::vector<std::string>{"[haptics] light impact", "[haptics] heavy impact", "[haptics] soft impact"}));
}

TEST_F(PlatformTest, OpensEveryServiceInTheDataDirectoryAndWiresThemIn) {
    // Declared outside the block so that it outlives the platform, and the service pointers can be
    // looked at after the platform is gone.
    engine::Engine engine;
    {
        engine::Platform platform(engine, {dir.path().string(), engine::Settings::defaultConfigDirectory()});
        auto& services = engine.services();
        ASSERT_NE(services.store, nullptr);
        ASSERT_NE(services.analytics, nullptr);
        ASSERT_NE(services.haptics, nullptr);
        ASSERT_NE(services.clock, nullptr);
        EXPECT_EQ(platform.settings().adNetwork, "none");

        services.store->setInt("Coin", 77);
        services.analytics->design("hello");
        services.haptics->play(engine::HapticEffect::SoftImpact);
        engine::logError("something to keep");
    }
    // The engine is still alive here, so pointers left in place would lead to services that no
    // longer exist.
    EXPECT_EQ(engine.services().store, nullptr);
    EXPECT_EQ(engine.services().analytics, nullptr);

    // Opened after the platform has closed its own store, so 77 has to come from the disk.
    EXPECT_EQ(engine::SqliteStore(dir / "options.db").getInt("Coin"), 77);
    EXPECT_NE(TempDir::read(dir / "analytics-outbox.jsonl").find(R"("id":"hello")"), std::string::npos);
    const std::string log = TempDir::read(dir / "harvestday.log");
    // An info line is written to the file without a level in front, while an error line gets
    // "error: ".
    EXPECT_NE(log.find("[haptics] soft impact\n"), std::string::npos) << log;
    EXPECT_NE(log.find("error: something to keep\n"), std::string::npos) << log;
}

TEST_F(PlatformTest, WithoutADataDirectoryTheGameStillRuns) {
    TempDir::write(dir / "a-file", "x");
    engine::Engine engine;
    engine::Platform platform(engine, {(dir / "a-file" / "data").string(), engine::Settings::defaultConfigDirectory()});
    // The store is there even though no file can back it, and it keeps values in memory for the
    // session. Analytics has no such substitute and stays null, so callers must check that pointer
    // before use.
    ASSERT_NE(engine.services().store, nullptr);
    engine.services().store->setInt("Level", 4);
    EXPECT_EQ(engine.services().store->getInt("Level"), 4);
    EXPECT_EQ(engine.services().analytics, nullptr);
    EXPECT_NE(engine.services().haptics, nullptr);
    EXPECT_FALSE(errors().empty());
    EXPECT_EQ(platform.settings().adNetwork, "none");
}

TEST_F(PlatformTest, SettingsThatCannotBeReadSafelyGiveOneLineAndTheDefaults) {
    const fs::path file = dir / "settings.json";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* expectedInError;
    };
    // The rows cover text that does not parse, things that are not plain files, and a file that is
    // too big. 1e999 is well-formed JSON but beyond the largest double, about 1.8e308. A plain
    // open of the FIFO for reading would wait for a writer, and reading /dev/zero would never
    // reach an end. The big file has 1048576 letters plus 16 bytes of JSON around them, 1048592 in
    // all.
    const Case cases[] = {
        {"a number no double holds", [&] { TempDir::write(file, R"({"adNetwork":"X","extra":1e999})"); },
         "not valid JSON"},
        {"invalid UTF-8", [&] { TempDir::write(file, "{\"adNetwork\":\"\xff\xfe\"}"); }, "not valid JSON"},
        {"empty", [&] { TempDir::write(file, ""); }, "not valid JSON"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "not a regular file"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "not a regular file"},
        {"a directory", [&] { fs::create_directory(file); }, "not a regular file"},
        {"larger than a megabyte",
         [&] { TempDir::write(file, "{\"adNetwork\":\"" + std::string(1024 * 1024, 'a') + "\"}"); },
         "more than the 1048576"},
        // Nothing in the data directory is followed out of it, dangling or not.
        {"a dangling link", [&] { fs::create_symlink(dir / "nowhere", file); }, "symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // The row before may have left a FIFO, a link or a directory under this name. remove_all
        // takes all of these, removes a link and not its target, and with the error code does not
        // throw.
        fs::remove_all(file, ec);
        c.make();
        // Cleared after make, so that the count below covers only what load says.
        engine::Log::instance().memory().clear();
        const auto settings = engine::Settings::load(engine::Settings::defaultConfigDirectory(), dir.path());
        EXPECT_EQ(settings.adNetwork, "none");
        const auto logged = errors();
        if (!c.expectedInError) {
            EXPECT_TRUE(logged.empty()) << "a missing file is fine";
            continue;
        }
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(file.string()), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find(c.expectedInError), std::string::npos) << logged[0];
        // Keeps the message short even for the file of more than a megabyte, so the error cannot
        // quote the whole content.
        EXPECT_LT(logged[0].size(), 400u);
    }
}

TEST_F(PlatformTest, ASecondCopyOnOneDataDirectoryPlaysWithTheSavedValuesWithoutSaving) {
    engine::Engine engine;
    // Stays open to the end of the test, so the directory is in use for as long as the second
    // platform lives.
    engine::Platform first(engine, {dir.path().string(), engine::Settings::defaultConfigDirectory()});
    first.store().setInt("BestScore", 80);
    EXPECT_FALSE(first.savingOff());
    {
        engine::Log::instance().memory().clear();
        engine::Engine other;
        engine::Platform second(other, {dir.path().string(), engine::Settings::defaultConfigDirectory()});
        EXPECT_TRUE(second.savingOff());
        EXPECT_EQ(second.store().getInt("BestScore"), 80) << "the saved values are there to play with";
        // The second copy sees its own change, 10, but only in memory; the checks after its scope
        // still find 80 in the first copy and in the file.
        second.store().setInt("BestScore", 10);
        EXPECT_EQ(second.store().getInt("BestScore"), 10);
        // The second copy gets no analytics, so it does not append to the outbox of the first.
        EXPECT_EQ(other.services().analytics, nullptr);
        const auto logged = errors();
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("another copy of the game is using"), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find("without saving"), std::string::npos) << logged[0];
    }
    EXPECT_EQ(first.store().getInt("BestScore"), 80);
    // Opened read-only because the first platform still has this database open.
    EXPECT_EQ(engine::SqliteStore(dir / "options.db", engine::SqliteStore::Access::ReadOnly).getInt("BestScore"), 80);
}

TEST_F(PlatformTest, AReadOnlyDataDirectoryPlaysTheSavedProgressAndSaysOnceItIsNotSaved) {
    {
        engine::SqliteStore store(dir / "options.db");
        store.setInt("Level", 3);
    }
    // After a clean close no -wal/-shm is needed to read it; try both shapes.
    for (bool withWal : {false, true}) {
        SCOPED_TRACE(withWal ? "with its WAL files" : "the database file alone");
        // The removal has to come before the guard below, since a read-only directory does not let
        // its entries be deleted.
        if (!withWal) {
            fs::remove(dir / "options.db-wal");
            fs::remove(dir / "options.db-shm");
        }
        ReadOnlyDirectory readOnly(dir.path());
        // Skips where the directory stays writable: the store would then save, and the checks
        // below would fail for a reason that has nothing to do with the code under test.
        if (!readOnly.ok()) GTEST_SKIP() << "cannot make a read-only directory here";
        engine::Log::instance().memory().clear();
        engine::Engine engine;
        engine::Platform platform(engine, {dir.path().string(), engine::Settings::defaultConfigDirectory()});
        EXPECT_TRUE(platform.savingOff());
        EXPECT_EQ(platform.store().getInt("Level"), 3);
        // Two changes and a maintenance call each have cause to complain that nothing can be
        // saved; the count below allows one such message for all of them.
        platform.store().setInt("Level", 4);
        platform.store().setInt("Session", 9);
        platform.store().maintenance();
        EXPECT_EQ(platform.store().getInt("Level"), 4) << "changes live on in memory";
        int notSaved = 0;
        for (const auto& e : errors()) notSaved += e.find("progress will not be saved") != std::string::npos;
        EXPECT_EQ(notSaved, 1) << ::testing::PrintToString(errors());
    }
    // The guard is gone, so a normal open works again. The file still has 3, and the 4 set in both
    // rounds did not reach it.
    EXPECT_EQ(engine::SqliteStore(dir / "options.db").getInt("Level"), 3);
}

TEST_F(PlatformTest, AnShmThatIsADirectoryStillGivesTheSavedValuesAndTheChosenLevel) {
    {
        engine::SqliteStore store(dir / "options.db");
        store.setInt("Level", 3);
        store.setInt("Coin", 12);
    }
    fs::remove(dir / "options.db-shm");
    // SQLite keeps the shared index of its write-ahead log in the -shm file, so a directory of
    // that name stops the usual way of opening the database. The saved Coin must be readable all
    // the same.
    fs::create_directory(dir / "options.db-shm");
    engine::Engine engine;
    engine::Platform platform(engine, {dir.path().string(), engine::Settings::defaultConfigDirectory()});
    EXPECT_EQ(platform.store().getInt("Coin"), 12);
    platform.store().setInt("Level", 7);  // what --level does before the start
    EXPECT_EQ(platform.store().getInt("Level"), 7);
    // Counts only this message and not all errors, so other errors about the failed open do not
    // matter here.
    int notSaved = 0;
    for (const auto& e : errors()) notSaved += e.find("progress will not be saved") != std::string::npos;
    EXPECT_EQ(notSaved, 1) << ::testing::PrintToString(errors());
}

// A link or FIFO put in the data directory (by another program, or a player
// pointing a file at another disk) is never written through nor waited on:
// the file outside stays as it was, nothing appears beside it or where a
// dangling link points, one line names the file, and play goes on without
// what that file would have kept.
TEST_F(PlatformTest, LinksAndFifosInTheDataDirectoryAreRefusedInOneLine) {
    struct Case {
        const char* name;
        const char* file;          // inside the data directory
        bool link;                 // a link to `outside`, else a FIFO
        bool storeSaves;           // the store still writes options.db
        const char* saidOfIt;      // in the one line about it
    };
    // storeSaves is false for the database, its WAL and the lock: without a usable lock the store
    // does not save either. A bad log, outbox or settings file costs only itself. The six link
    // rows run twice and the four FIFO rows once, 16 runs in all.
    const Case cases[] = {
        {"the store linked out", "options.db", true, false, "symbolic link"},
        {"the store's WAL linked out", "options.db-wal", true, false, "symbolic link"},
        {"the store a FIFO", "options.db", false, false, "a FIFO"},
        {"the lock linked out", "harvestday.lock", true, false, "symbolic link"},
        {"the lock a FIFO", "harvestday.lock", false, false, "not a regular file"},
        {"the log linked out", "harvestday.log", true, true, "symbolic link"},
        {"the log a FIFO", "harvestday.log", false, true, "a FIFO"},
        {"the outbox linked out", "analytics-outbox.jsonl", true, true, "symbolic link"},
        {"the outbox a FIFO", "analytics-outbox.jsonl", false, true, "a FIFO"},
        {"the settings linked out", "settings.json", true, true, "symbolic link"},
    };
    for (const Case& c : cases) {
        for (bool dangling : {false, true}) {
            // A FIFO has no target, so a dangling round would only repeat the first one.
            if (dangling && !c.link) continue;
            SCOPED_TRACE(std::string(c.name) + (dangling ? " (dangling)" : ""));
            // Both directories are new in each run, so nothing left by one case can hide or cause
            // a failure in the next.
            TempDir data;
            TempDir elsewhere;
            const fs::path outside = elsewhere / "target";
            // Valid settings with a telling value: if the settings link were followed, adNetwork
            // would read "outside" and not "none".
            const std::string before = R"({"adNetwork":"outside"})";
            if (!dangling) TempDir::write(outside, before);
            if (c.link) fs::create_symlink(outside, data / c.file);
            else ASSERT_EQ(::mkfifo((data / c.file).c_str(), 0644), 0);
            engine::Log::instance().memory().clear();
            {
                engine::Engine engine;
                engine::Platform platform(engine, {data.path().string(), engine::Settings::defaultConfigDirectory()});
                ASSERT_NE(engine.services().store, nullptr);
                engine.services().store->setInt("Coin", 5);  // play goes on
                EXPECT_EQ(engine.services().store->getInt("Coin"), 5);
                // Null in the runs where the outbox cannot be used, so the call is guarded.
                if (engine.services().analytics) engine.services().analytics->design("hello");
                engine::logInfo("a line for the log");
                EXPECT_EQ(platform.savingOff(), !c.storeSaves);
                EXPECT_EQ(platform.settings().adNetwork, "none");
                const auto logged = errors();
                // The count is taken after the store, analytics and log have all been used, so a
                // second complaint on first use would show as well.
                ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
                EXPECT_NE(logged[0].find((data / c.file).string()), std::string::npos) << logged[0];
                EXPECT_NE(logged[0].find(c.saidOfIt), std::string::npos) << logged[0];
            }
            if (dangling) {
                // symlink_status does not follow links, so even a new link at that place would
                // count as something made there.
                EXPECT_FALSE(fs::exists(fs::symlink_status(outside))) << "a file was made where the link points";
            } else {
                EXPECT_EQ(TempDir::read(outside), before);
            }
            // Catches files made beside the target, such as a "target-wal" from a database opened
            // through the link.
            for (const auto& entry : fs::directory_iterator(elsewhere.path()))
                EXPECT_EQ(entry.path(), outside) << "appeared outside: " << entry.path();
            // Coin was set to 5 in each run, so reading 5 back means that the write reached
            // options.db. Where the store was refused, the read has to give something else.
            const bool saved = engine::SqliteStore(data / "options.db", engine::SqliteStore::Access::ReadOnly).getInt("Coin") == 5;
            EXPECT_EQ(saved, c.storeSaves);
        }
    }
}

// The folder itself may be a link (a player keeps it on another disk): it is
// used as the folder it points at, and play saves as usual.
TEST_F(PlatformTest, ADataDirectoryThatIsALinkIsUsedAsTheFolderItNames) {
    TempDir disk;
    // Here the link is the directory itself. The test before this one refuses links only for names
    // inside the directory.
    fs::create_symlink(disk.path(), dir / "data");
    {
        engine::Engine engine;
        engine::Platform platform(engine, {(dir / "data").string(), engine::Settings::defaultConfigDirectory()});
        EXPECT_FALSE(platform.savingOff());
        engine.services().store->setInt("Coin", 8);
        EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
    }
    // Reads through the real path and not the link, which shows that the files landed in the
    // folder the link names.
    EXPECT_EQ(engine::SqliteStore(disk / "options.db").getInt("Coin"), 8);
    EXPECT_TRUE(fs::exists(disk / "harvestday.log"));
}

}  // namespace
