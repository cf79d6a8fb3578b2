/*
 * Holds a wall time and a millisecond counter that stand still until advance moves both by the
 * same amount.
 */
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/platform/Services.h"

namespace engine {

// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::chrono::system_clock::time_point start = {}) : now_(start) {}
    std::chrono::system_clock::time_point now() const override { return now_; }
    std::int64_t steadyMilliseconds() const override { return steady_; }
    void advance(std::chrono::milliseconds by) {
        now_ += by;
        steady_ += by.count();
    }
    // Moves the wall time only, backwards too; the steady count keeps its value.
    void set(std::chrono::system_clock::time_point t) { now_ = t; }

private:
    std::chrono::system_clock::time_point now_;
    std::int64_t steady_ = 0;
};

}  // namespace engine
