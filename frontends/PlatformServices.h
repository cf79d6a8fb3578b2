#pragma once

#include <optional>
#include <string>

#include "engine/Analytics.h"
#include "engine/MemoryStore.h"
#include "engine/RecordingHaptics.h"
#include "engine/Services.h"

namespace engine {
class Engine;
}

// The platform services the runner hands to the engine. Today they live in
// memory; the saved store and the analytics outbox take their place here.
class PlatformServices {
public:
    explicit PlatformServices(std::optional<std::string> dataDir);
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    void attach(engine::Engine& engine);

    engine::KeyValueStore& store() { return store_; }

private:
    std::optional<std::string> dataDir_;
    engine::SystemClock clock_;
    // FIXME: in-memory until the saved store and analytics outbox land; progress is not kept between runs.
    engine::MemoryStore store_;
    engine::RecordingAnalytics analytics_{clock_};
    engine::RecordingHaptics haptics_;
};
