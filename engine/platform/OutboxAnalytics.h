#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/Analytics.h"

namespace engine {

class LineFile;

// Analytics that appends every event as one JSON line to an append-only outbox
// file ("analytics-outbox.jsonl" in the data directory), for an uploader to ship
// later. Each line reaches the file whole or not at all (see LineFile), so a
// full disk loses the events it refused and no others. A file that cannot be
// opened or written is reported once to the engine log; events are then
// dropped and play goes on.
class OutboxAnalytics final : public JsonAnalytics {
public:
    // The outbox rotates to "<file>.1" at this size, so a game that is never
    // shipped from cannot fill the disk; start-up never reads more of it.
    static constexpr std::uintmax_t kCapBytes = 64 * 1024 * 1024;

    OutboxAnalytics(const Clock& clock, std::filesystem::path file);
    ~OutboxAnalytics() override;
    OutboxAnalytics(const OutboxAnalytics&) = delete;
    OutboxAnalytics& operator=(const OutboxAnalytics&) = delete;

    const std::filesystem::path& file() const { return file_; }
    bool isWriting() const;

    // The events of an outbox (its first kCapBytes), for the uploader and
    // tests. A torn final line (a process killed mid-write) is skipped with a
    // warning, as is any line that is not a JSON object.
    static std::vector<nlohmann::json> read(const std::filesystem::path& file);

protected:
    void emit(const nlohmann::json& event) override;

private:
    void fail(const std::string& what);

    std::filesystem::path file_;
    std::unique_ptr<LineFile> out_;
    bool reported_ = false;
};

}  // namespace engine
