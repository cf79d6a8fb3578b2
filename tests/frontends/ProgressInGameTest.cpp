#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/platform/DirectoryLock.h"
#include "engine/platform/ProgressFile.h"
#include "engine/platform/SqliteStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"
#include "ui/UIPauseMenu.h"

namespace {

namespace fs = std::filesystem;

// The settings panel's export and import in a running game on a real data
// directory: the export lands in the folder and says where; a file dropped
// on the window replaces the progress and the game starts over on it; a bad
// one is refused on screen and changes nothing.
class ProgressInGameTest : public testsupport::PlayTest {
protected:
    void bootOn(const fs::path& data) {
        SessionOptions o;
        o.dataDir = data.string();
        o.seed = 3;
        o.level = 2;
        session = std::make_unique<GameSession>(o);
        session->boot();
        automation = std::make_unique<Automation>(session->engine());
        run("step 1.5");
    }
    std::string note() {
        UIPauseMenu* menu = session->engine().scene().findComponent<UIPauseMenu>();
        return menu && menu->SettingsNote.get() ? menu->SettingsNote->text() : "<no settings note>";
    }
    bool settingsOpen() {
        UIPauseMenu* menu = session->engine().scene().findComponent<UIPauseMenu>();
        return menu && menu->SettingsOpen();
    }
    static std::vector<fs::path> named(const fs::path& dir, const std::string& prefix) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        return found;
    }
    // The text without its line breaks and spaces: the panel breaks long
    // lines at a space (which goes) or after a '/' (nothing goes).
    static std::string unwrapped(std::string text) {
        std::erase(text, '\n');
        std::erase(text, ' ');
        return text;
    }
};

TEST_F(ProgressInGameTest, ExportFromSettingsWritesIntoTheDataDirectoryAndSaysWhere) {
    TempDir dir;
    bootOn(dir.path());
    run("press Settings");
    run("press SettingsExport");
    const std::vector<fs::path> files = named(dir.path(), "harvestday-progress-");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(unwrapped(note()), unwrapped("Saved to " + files[0].string()));
    const engine::ProgressFile::Contents contents = engine::ProgressFile::read(files[0]);
    ASSERT_TRUE(contents.ok()) << contents.error;
    EXPECT_EQ(std::get<std::int32_t>(contents.entries.at("Level")), 2);

    run("press SettingsImport");
    EXPECT_NE(unwrapped(note()).find(unwrapped("--import-progress FILE")), std::string::npos) << note();
}

TEST_F(ProgressInGameTest, ADroppedFileReplacesTheProgressAndTheGameStartsOverOnIt) {
    TempDir dir;
    fs::create_directories(dir / "data");
    bootOn(dir / "data");
    TempDir::write(dir / "bad.json", "{\"format\": \"harvestday-progress\"");
    const engine::KeyValueStore::Entries before = session->store().entries();
    const engine::ProgressFile::ImportResult refused = session->importProgress(dir / "bad.json");
    EXPECT_FALSE(refused.ok);
    run("step 0.2");
    EXPECT_TRUE(settingsOpen());
    EXPECT_EQ(unwrapped(note()), unwrapped("Not imported: it is not JSON (or it was cut short)"));
    EXPECT_EQ(session->store().entries(), before);
    EXPECT_TRUE(named(dir / "data", "options.db.before-import-").empty());
    EXPECT_EQ(GameOptions::Level(), 2);

    TempDir::write(dir / "good.json", engine::ProgressFile::write({{"Level", 6}, {"BestScore", 321}}, "0.1.0",
                                                                  std::chrono::system_clock::now()));
    const engine::ProgressFile::ImportResult imported = session->importProgress(dir / "good.json");
    ASSERT_TRUE(imported.ok) << imported.message;
    run("step 1.5");
    // The game started over on the imported day, and its settings panel says so.
    EXPECT_TRUE(settingsOpen());
    EXPECT_EQ(unwrapped(note()), unwrapped("Progress imported from " + (dir / "good.json").string() + "."));
    EXPECT_EQ(GameOptions::Level(), 6);
    EXPECT_EQ(GameOptions::BestScore(), 321);
    EXPECT_EQ(state()["scene"], "crop");
    EXPECT_EQ(named(dir / "data", "options.db.before-import-").size(), 1u);
}

// A second copy of the game on the folder writes nothing into it: no export
// there, no import into the store the other copy owns.
TEST_F(ProgressInGameTest, ASecondCopyNeitherExportsIntoTheFolderNorImports) {
    TempDir dir;
    fs::create_directories(dir / "data");
    const engine::DirectoryLock firstCopy(dir / "data");
    ASSERT_TRUE(firstCopy.held());
    bootOn(dir / "data");
    run("press Settings");
    run("press SettingsExport");
    EXPECT_TRUE(named(dir / "data", "harvestday-progress-").empty());
    EXPECT_NE(unwrapped(note()).find(unwrapped("Not exported")), std::string::npos) << note();

    TempDir::write(dir / "good.json", engine::ProgressFile::write({{"Level", 6}}, "0.1.0", std::chrono::system_clock::now()));
    const engine::ProgressFile::ImportResult refused = session->importProgress(dir / "good.json");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("does not save"), std::string::npos) << refused.message;
    EXPECT_TRUE(named(dir / "data", "options.db.before-import-").empty());
}

}  // namespace
