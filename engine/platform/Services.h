#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The persistent key-value store: 32-bit integers and strings under string keys.
class KeyValueStore {
public:
    using Value = std::variant<std::int32_t, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    virtual ~KeyValueStore() = default;
    virtual bool hasKey(std::string_view key) const = 0;
    // An absent key (or one holding text) reads 0.
    virtual std::int32_t getInt(std::string_view key) const = 0;
    virtual std::optional<std::string> getString(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    // Every key with its value.
    virtual Entries entries() const = 0;
    // Makes `entries` the whole store at once (every other key goes). False,
    // with the store as it was and `error` saying why, when it cannot be saved.
    virtual bool replaceAll(const Entries& entries, std::string& error) = 0;
    // A quiet moment (a scene load): the store may do its housekeeping now.
    virtual void maintenance() {}
};

// Taking the player's progress out of the game and back in, the way the
// platform offers it (a file in the data directory, a download, a picker).
// Each answers with one line for the screen.
class ProgressTransfer {
public:
    virtual ~ProgressTransfer() = default;
    virtual std::string exportProgress() = 0;
    virtual std::string importProgress() = 0;
    // How the platform keeps the progress, when the player should know (empty: nothing to say).
    virtual std::string storageNote() { return {}; }
};

enum class HapticEffect {
    LightImpact,
    HeavyImpact,
    SoftImpact,
};

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void play(HapticEffect effect) = 0;
};

// Wall-clock time, injectable so that tests control "now".
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
    // Monotonic milliseconds, for timers.
    virtual std::int64_t steadyMilliseconds() const = 0;
};

class SystemClock final : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
    std::int64_t steadyMilliseconds() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace engine
