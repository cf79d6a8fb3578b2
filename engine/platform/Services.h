#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The persistent key-value store: 32-bit integers and strings under string keys.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual bool hasKey(std::string_view key) const = 0;
    // An absent key (or one holding text) reads 0.
    virtual std::int32_t getInt(std::string_view key) const = 0;
    virtual std::optional<std::string> getString(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    // A quiet moment (a scene load): the store may do its housekeeping now.
    virtual void maintenance() {}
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
