/*
 * Pairs the stored entries with write counters that outlive them: deleting or replacing a key
 * leaves its count standing, so writeCount(key) can be above zero for a key that hasKey denies.
 */
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/Services.h"

namespace engine {

// A key-value store held in memory, counting its writes (tests, tools).
class MemoryStore final : public KeyValueStore {
public:
    bool hasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    std::int32_t getInt(std::string_view key) const override;
    std::optional<std::string> getString(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    Entries entries() const override { return values_; }
    bool replaceAll(const Entries& entries, std::string& error) override;

    int writeCount() const { return writes_; }
    int writeCount(std::string_view key) const;

private:
    Entries values_;
    // std::less<> lets find take a string_view directly, without building a std::string for each
    // lookup.
    std::map<std::string, int, std::less<>> writesPerKey_;
    int writes_ = 0;
};

}  // namespace engine
