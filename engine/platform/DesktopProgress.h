#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "engine/platform/ProgressFile.h"
#include "engine/platform/Services.h"

namespace engine {

class SqliteStore;

// Export and import on the desktop: an export is written into the data
// directory (the answer says where); an import comes from a file named on
// the command line or dropped on the window (importFile).
class DesktopProgress final : public ProgressTransfer {
public:
    // `folder` empty: no data directory. `canSave` false: this copy may not
    // write the store (another copy holds the directory, or it is read-only).
    DesktopProgress(SqliteStore& store, std::filesystem::path folder, const Clock& clock, bool canSave);
    // Written into exported files (the engine does not know the game's version).
    void setGameVersion(std::string version) { gameVersion_ = std::move(version); }

    std::string exportProgress() override;
    std::string importProgress() override;
    // A file the player handed to the game; refused while this copy may not save.
    ProgressFile::ImportResult importFile(const std::filesystem::path& file);

private:
    SqliteStore* store_;
    std::filesystem::path folder_;
    std::string gameVersion_;
    const Clock* clock_;
    bool canSave_;
};

}  // namespace engine
