/*
 * Checks how saved progress moves between a SQLite store and a JSON progress file, using the
 * import and export commands on temporary folders. Each test fills a store and closes it, runs one
 * command, then compares the outcome's exit code and message with what is left on disk. A refused
 * import must leave the folder's files as they were, a successful one must swap the entries and
 * set the old store aside, and an export must read back as the same entries.
 */
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/DirectoryLock.h"
#include "engine/platform/ProgressFile.h"
#include "engine/platform/SqliteStore.h"
#include "frontends/ProgressCommand.h"
#include "support/SealedProgress.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// What a player has saved, in a store closed as the game closes it.
void SavedProgress(const fs::path& dir) {
    // The store is a local, so it is closed on return, before a command opens the same file or a
    // test takes its snapshot.
    engine::SqliteStore store(dir / "options.db");
    store.setInt("Level", 2);
    store.setInt("BestScore", 900);
    store.setInt("DayBest.2", 4321);
    // Digits kept as text: the export test uses this entry to check that the kind follows how a
    // value was stored and not how it looks.
    store.setString("OpenSysTime", "-8584033908899077702");
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> Files(const fs::path& dir) {
    // Keyed by file name, so the order in which the folder is listed does not matter. Anything
    // that is not a regular file gets a fixed marker instead of being read.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = entry.is_regular_file() ? TempDir::read(entry.path()) : "<not a file>";
    return files;
}

// A valid document in parsed form, so that a case can change one field and leave the rest correct.
// The fixed time point keeps it the same on every call.
Json GoodDocument() {
    return Json::parse(engine::ProgressFile::write({{"Level", 5}, {"BestScore", 70}}, "0.1.0",
                                                   std::chrono::system_clock::time_point{}));
}

TEST(ProgressFiles, ABadFileIsRefusedWithItsReasonAndTheStoreStaysByteForByte) {
    struct Case {
        std::string name;
        // Puts the case's input at the given path. The reason below is looked for as a part of the
        // outcome's line, not as the whole of it.
        std::function<void(const fs::path& file)> make;
        std::string reason;
    };
    const std::string good = engine::ProgressFile::write({{"Level", 5}, {"BestScore", 70}}, "0.1.0",
                                                         std::chrono::system_clock::time_point{});
    const std::vector<Case> cases = {
        {"truncated", [&](const fs::path& f) { TempDir::write(f, good.substr(0, good.size() / 2)); },
         "it is not JSON (or it was cut short)"},
        {"wrong checksum",
         [&](const fs::path& f) {
             // The value changes while the old checksum stays. The replaced text is exactly 10
             // characters long, and it must match the writer's spacing: if it were not found,
             // replace would throw.
             std::string changed = good;
             changed.replace(changed.find("\"value\": 5"), 10, "\"value\": 6");
             TempDir::write(f, changed);
         },
         "its checksum does not match"},
        {"wrong format name",
         [](const fs::path& f) {
             Json d = GoodDocument();
             // Edited documents go through SealedProgress, unlike the checksum case above, because
             // the refusal expected here is about the format name.
             d["format"] = "harvestday-options";
             TempDir::write(f, SealedProgress(d));
         },
         "it is not a progress file"},
        {"future version",
         [](const fs::path& f) {
             Json d = GoodDocument();
             // One above the highest version this game reads, which is the smallest step that must
             // be refused.
             d["version"] = 2;
             TempDir::write(f, SealedProgress(d));
         },
         "it was written by a newer game (format version 2; this game reads up to 1)"},
        {"key of the wrong kind",
         [](const fs::path& f) {
             Json d = GoodDocument();
             // The kind still says number while the value becomes a string, so the two disagree
             // inside an otherwise good document.
             d["keys"]["Level"]["value"] = "5";
             TempDir::write(f, SealedProgress(d));
         },
         "the key \"Level\" is of kind number but holds \"5\""},
        {"2 MiB",
         [](const fs::path& f) {
             Json d = GoodDocument();
             // The value alone is 2097152 characters, twice the limit of 1048576 bytes, so the
             // file is too large whatever the rest adds.
             d["keys"]["Note"] = {{"kind", "text"}, {"value", std::string(2 * 1024 * 1024, 'a')}};
             TempDir::write(f, SealedProgress(d));
         },
         "is larger than 1048576 bytes"},
        {"not JSON", [](const fs::path& f) { TempDir::write(f, "Level=5\nBestScore=70\n"); },
         "it is not JSON"},
        // Opening a FIFO for reading waits for a writer: the import must not.
        {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "is not a regular file"},
        {"a second copy holds the lock", [&](const fs::path& f) { TempDir::write(f, good); },
         "another copy of the game is using"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so nothing left by one import can affect the next.
        TempDir dir;
        fs::create_directories(dir / "data");
        SavedProgress(dir / "data");
        // Taken after the store is closed and before the input is made. The input goes beside the
        // data folder, not into it, so it never shows up in the comparison.
        const auto before = Files(dir / "data");
        c.make(dir / "progress.json");
        std::unique_ptr<engine::DirectoryLock> otherCopy;
        // Chosen by the case's name, so the two strings must stay equal. The input of this case is
        // a good file, which leaves the lock as the only ground for refusal.
        if (c.name == "a second copy holds the lock") otherCopy = std::make_unique<engine::DirectoryLock>(dir / "data");
        if (otherCopy) {
            ASSERT_TRUE(otherCopy->held());
        }

        const ProgressCommand::Outcome outcome =
            ProgressCommand::importFrom((dir / "data").string(), (dir / "progress.json").string());
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_NE(outcome.line.find(c.reason), std::string::npos) << outcome.line;
        EXPECT_EQ(outcome.line.find('\n'), std::string::npos) << "one line";
        // Released only after the import has returned, so the lock is held during the whole
        // attempt.
        otherCopy.reset();
        auto after = Files(dir / "data");
        after.erase(engine::DirectoryLock::kFileName);  // made by the lock, holds nothing
        auto expected = before;
        // Erased from both sides, since the lock file may be present in one snapshot and not in
        // the other. Erasing a missing name does nothing.
        expected.erase(engine::DirectoryLock::kFileName);
        EXPECT_EQ(after, expected);
    }
}

TEST(ProgressFiles, AGoodFileReplacesEveryKeyAndKeepsTheStoreAsItWasAside) {
    TempDir dir;
    fs::create_directories(dir / "data");
    SavedProgress(dir / "data");
    {
        // Opened in its own block so that it is closed again before the import runs.
        engine::SqliteStore store(dir / "data" / "options.db");
        store.setInt("HintDrag", 1);  // not in the file: it goes
    }
    // The name holds a non-ASCII letter and quotation marks, so the test also covers the encoding
    // and escaping of text.
    TempDir::write(dir / "progress.json",
                   engine::ProgressFile::write({{"Level", 7}, {"DayBest.7", 55}, {"Name", std::string("Åsa \"x\"")}},
                                               "0.1.0", std::chrono::system_clock::now()));
    const ProgressCommand::Outcome outcome =
        ProgressCommand::importFrom((dir / "data").string(), (dir / "progress.json").string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.line;
    // Counts the keys in the file, not the five that were in the store.
    EXPECT_NE(outcome.line.find("imported 3 keys"), std::string::npos) << outcome.line;

    const engine::SqliteStore now(dir / "data" / "options.db", engine::SqliteStore::Access::ReadOnly);
    const engine::KeyValueStore::Entries expected = {{"Level", 7}, {"DayBest.7", 55}, {"Name", std::string("Åsa \"x\"")}};
    // Comparing all entries also proves that BestScore, DayBest.2, OpenSysTime and HintDrag are
    // gone, not just that the new values arrived.
    EXPECT_EQ(now.entries(), expected);

    // The end of the name is not fixed, so the copy is found by its prefix. A SQLite side file of
    // the copy would share that prefix and be counted, so the folder is listed before the copy is
    // opened.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        if (entry.path().filename().string().starts_with("options.db.before-import-")) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(outcome.line.find(kept[0].string()), std::string::npos) << outcome.line;
    const engine::SqliteStore old(kept[0], engine::SqliteStore::Access::ReadOnly);
    EXPECT_EQ(old.getInt("Level"), 2);
    EXPECT_EQ(old.getInt("HintDrag"), 1);
    EXPECT_EQ(old.getInt("DayBest.2"), 4321);
}

TEST(ProgressFiles, AnExportHoldsEveryKeyOfTheStoreWithItsKindAndReadsBack) {
    TempDir dir;
    fs::create_directories(dir / "data");
    SavedProgress(dir / "data");
    // SQLite's shared-memory index beside the file changes on any read and holds no data.
    auto before = Files(dir / "data");
    before.erase("options.db-shm");
    // The output goes beside the data folder, so the new file does not disturb the comparison of
    // the store's files.
    const ProgressCommand::Outcome outcome =
        ProgressCommand::exportTo((dir / "data").string(), (dir / "out.json").string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.line;
    auto after = Files(dir / "data");
    after.erase("options.db-shm");
    EXPECT_EQ(after, before) << "an export writes nothing into the store";
    const engine::ProgressFile::Contents contents = engine::ProgressFile::read(dir / "out.json");
    ASSERT_TRUE(contents.ok()) << contents.error;
    const engine::KeyValueStore::Entries expected = {
        {"Level", 2}, {"BestScore", 900}, {"DayBest.2", 4321}, {"OpenSysTime", std::string("-8584033908899077702")}};
    // The entries carry their types, so a number that came back as text would fail here even with
    // the same digits.
    EXPECT_EQ(contents.entries, expected);
    EXPECT_EQ(contents.game, HARVEST_GAME_VERSION);
    // The outbox and the log are not progress.
    const std::string text = TempDir::read(dir / "out.json");
    // Searches the raw text, so the word is caught in a key, a value or any other field.
    EXPECT_EQ(text.find("analytics"), std::string::npos);
    EXPECT_EQ(Json::parse(text)["keys"]["OpenSysTime"]["kind"], "text");
    EXPECT_EQ(Json::parse(text)["keys"]["Level"]["kind"], "number");
}

}  // namespace
