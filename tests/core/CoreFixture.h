/*
 * Provides the shared fixture for the core tests and a guard for the process time zone. Each test
 * gets its own engine, whose clock, store, analytics and haptics are in-memory objects that the
 * test can read and drive. The game's static state outlives a fixture, so it is reset both when
 * the fixture is built and when it is torn down.
 */
#pragma once

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CResources.h"
#include "core/GameBase.h"
#include "core/GameEvents.h"
#include "core/GameOptions.h"
#include "core/OrvoThread.h"
#include "engine/platform/Analytics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/ManualClock.h"
#include "engine/platform/MemoryStore.h"
#include "engine/platform/RecordingHaptics.h"

// 2024-03-10 08:30:00 UTC.
inline std::chrono::system_clock::time_point testStartTime() {
    using namespace std::chrono;
    return sys_days{year{2024} / March / 10} + hours{8} + minutes{30};
}

// An engine wired to in-memory services, with every process-wide game state
// back to a fresh start before and after each test.
class CoreTest : public ::testing::Test {
protected:
    CoreTest() {
        resetGameState();
        // The engine is given the addresses of fixture members, so they must outlive it.
        engine.services() = {&store, &analytics, &haptics, &clock};
        engine::Log::instance().memory().clear();
    }
    // The body runs before the members are destroyed, so the reset happens while the engine still
    // exists.
    ~CoreTest() override { resetGameState(); }

    static void resetGameState() {
        GameBase::ResetForTests();
        GameOptions::ResetForTests();
        GameEvents::ResetForTests();
        CResources::ClearCache();
        OrvoThread::ResetForTests();
    }

    static std::vector<std::string> logTexts() { return engine::Log::instance().memory().texts(); }
    static void clearLog() { engine::Log::instance().memory().clear(); }

    // The analytics events without their time stamps.
    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> out = analytics.events();
        // Only the returned copy loses its stamps; the recorder keeps them.
        for (auto& e : out) e.erase("time");
        return out;
    }

    engine::ManualClock clock{testStartTime()};
    engine::MemoryStore store;
    engine::RecordingAnalytics analytics{clock};
    engine::RecordingHaptics haptics;
    // Declared after the services, so it is destroyed before them.
    engine::Engine engine;
};

// Sets the process time zone for one test and puts the old one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // Copied at once, since setenv may invalidate getenv's pointer; an empty optional means TZ
        // was unset.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library read the changed TZ.
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore the old zone a second time.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};
