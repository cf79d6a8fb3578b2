#pragma once

#include <cstdio>
#include <filesystem>

#include "engine/platform/Analytics.h"

namespace engine {

// Analytics that appends every event as one JSON line to an append-only outbox
// file ("analytics-outbox.jsonl" in the data directory), for an uploader to ship
// later. Each line is flushed as it is written. A file that cannot be opened or
// written is reported once to the engine log; events are then dropped and play
// goes on.
class OutboxAnalytics final : public JsonAnalytics {
public:
    OutboxAnalytics(const Clock& clock, std::filesystem::path file);
    ~OutboxAnalytics() override;
    OutboxAnalytics(const OutboxAnalytics&) = delete;
    OutboxAnalytics& operator=(const OutboxAnalytics&) = delete;

    const std::filesystem::path& file() const { return file_; }
    bool isWriting() const { return out_ != nullptr; }

protected:
    void emit(const nlohmann::json& event) override;

private:
    void fail(const std::string& what);

    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    bool reported_ = false;
};

}  // namespace engine
