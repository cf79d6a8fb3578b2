/*
 * Lends the engine the addresses of this object's own members, so the object has to stay alive for
 * as long as the engine may use those services.
 */
#include "frontends/PlatformServices.h"

#include "engine/Engine.h"
#include "engine/Log.h"

PlatformServices::PlatformServices(std::optional<std::string> dataDir) : dataDir_(std::move(dataDir)) {}

void PlatformServices::attach(engine::Engine& engine) {
    if (dataDir_) engine::logWarning("data folder \"" + *dataDir_ + "\" is not used yet: progress stays in memory");
    engine::Services& services = engine.services();
    services.store = &store_;
    services.analytics = &analytics_;
    services.haptics = &haptics_;
    services.clock = &clock_;
}
