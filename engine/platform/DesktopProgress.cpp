/*
 * Exports the store's entries to a progress file and imports such a file into the store.
 * ProgressFile does the reading and writing; this class picks the path, refuses when canSave_ is
 * false, and words and logs the outcome. importProgress() changes nothing and only tells the
 * player how to supply a file.
 */
#include "engine/platform/DesktopProgress.h"

#include "engine/platform/SqliteStore.h"
#include "engine/scene/Log.h"

namespace engine {

// Keeps pointers to the store and the clock, so both must outlive this object.
DesktopProgress::DesktopProgress(SqliteStore& store, std::filesystem::path folder, const Clock& clock, bool canSave)
    : store_(&store), folder_(std::move(folder)), clock_(&clock), canSave_(canSave) {}

std::string DesktopProgress::exportProgress() {
    if (folder_.empty()) return "Not exported: there is no data directory to write into.";
    // A copy that does not save writes no file into the folder at all.
    if (!canSave_) return "Not exported: this copy of the game does not write into its data directory.";
    // One clock reading serves both the file name and the contents, so the two cannot disagree.
    const auto now = clock_->now();
    const std::filesystem::path file = folder_ / ProgressFile::exportFileName(now);
    std::string error;
    if (!ProgressFile::save(file, ProgressFile::write(store_->entries(), gameVersion_, now), error)) {
        logError("[progress] not exported: " + error);
        return "Not exported: " + error;
    }
    logInfo("[progress] exported " + std::to_string(store_->entries().size()) + " keys to " + file.string());
    return "Saved to " + file.string();
}

std::string DesktopProgress::importProgress() {
    return "Drop a progress file on this window, or start the game with --import-progress FILE.";
}

ProgressFile::ImportResult DesktopProgress::importFile(const std::filesystem::path& file) {
    // Checked before the store or the file is touched.
    if (!canSave_) {
        ProgressFile::ImportResult refused;
        refused.message = "not imported: this copy of the game does not save (another copy holds the data "
                          "directory, or it cannot be written)";
        logError("[progress] " + refused.message);
        return refused;
    }
    ProgressFile::ImportResult result = ProgressFile::importInto(*store_, file);
    if (result.ok) logInfo("[progress] " + result.message);
    else logError("[progress] " + result.message);
    return result;
}

}  // namespace engine
