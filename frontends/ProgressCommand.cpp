#include "frontends/ProgressCommand.h"

#include <chrono>
#include <initializer_list>
#include <memory>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/DirectoryLock.h"
#include "engine/platform/ProgressFile.h"
#include "engine/platform/SqliteStore.h"

namespace {

ProgressCommand::Outcome Failed(const std::string& why) { return {1, why}; }

// The store's files must be plain files inside the folder (never a link out of it).
std::string StoreRefusal(const engine::DataDirectory& folder) {
    for (const char* name : {"options.db", "options.db-wal", "options.db-shm"})
        if (std::string why = folder.refusal(name); !why.empty()) return why;
    return {};
}

}  // namespace

ProgressCommand::Outcome ProgressCommand::exportTo(const std::string& dataDir, const std::string& file) {
    const engine::DataDirectory folder = engine::DataDirectory::open(dataDir);
    if (!folder.ok()) return Failed("not exported: " + folder.error());
    if (std::string why = StoreRefusal(folder); !why.empty()) return Failed("not exported: " + why);
    // Read only: an export writes nothing into the folder, and reads safely
    // while a copy of the game plays on it.
    const engine::SqliteStore store(folder.file("options.db"), engine::SqliteStore::Access::ReadOnly);
    const engine::KeyValueStore::Entries entries = store.entries();
    std::string error;
    const std::string document =
        engine::ProgressFile::write(entries, HARVEST_GAME_VERSION, std::chrono::system_clock::now());
    if (!engine::ProgressFile::save(file, document, error)) return Failed("not exported: " + error);
    return {0, "exported " + std::to_string(entries.size()) + " keys of " + folder.file("options.db").string() +
                   " to " + file};
}

ProgressCommand::Outcome ProgressCommand::importFrom(const std::string& dataDir, const std::string& file) {
    const engine::DataDirectory folder = engine::DataDirectory::open(dataDir);
    if (!folder.ok()) return Failed("not imported: " + folder.error());
    // Checked before the lock and the store, so a bad file touches nothing.
    const engine::ProgressFile::Contents contents = engine::ProgressFile::read(file);
    if (!contents.ok()) return Failed("not imported: " + contents.error);
    const engine::DirectoryLock lock(folder.path());
    if (!lock.held())
        return Failed("not imported: " + lock.error() + "; close the other copy of the game and try again");
    if (std::string why = StoreRefusal(folder); !why.empty()) return Failed("not imported: " + why);
    engine::SqliteStore store(folder.file("options.db"));
    const engine::ProgressFile::ImportResult result = engine::ProgressFile::importInto(store, file);
    return {result.ok ? 0 : 1, result.message};
}
