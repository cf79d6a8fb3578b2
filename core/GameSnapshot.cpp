/*
 * Holds the one signal all callers share, built on first call.
 */
#include "core/GameSnapshot.h"

engine::Signal<nlohmann::json&>& GameSnapshot::Sections() {
    static engine::Signal<nlohmann::json&> sections;
    return sections;
}
