/*
 * Keeps the values in one map and, beside it, a total write count and a count per key. The two
 * setters raise both counts, even when the new value equals the old one; reads and deletes raise
 * neither.
 */
#include "engine/platform/MemoryStore.h"

namespace engine {

std::int32_t MemoryStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    // A key that holds text reads as 0, just like a missing key; hasKey tells a stored 0 from an
    // absent one.
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : 0;
}

std::optional<std::string> MemoryStore::getString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const auto* value = std::get_if<std::string>(&it->second);
    if (!value) return std::nullopt;
    return *value;
}

void MemoryStore::setInt(std::string_view key, std::int32_t value) {
    values_[std::string(key)] = value;
    ++writes_;
    ++writesPerKey_[std::string(key)];
}

void MemoryStore::setString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    ++writes_;
    ++writesPerKey_[std::string(key)];
}

void MemoryStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

// The whole replacement adds one to the total and nothing to the per-key counts, so the total can
// exceed their sum.
bool MemoryStore::replaceAll(const Entries& entries, std::string&) {
    values_ = entries;
    ++writes_;
    return true;
}

int MemoryStore::writeCount(std::string_view key) const {
    auto it = writesPerKey_.find(key);
    return it == writesPerKey_.end() ? 0 : it->second;
}

}  // namespace engine
