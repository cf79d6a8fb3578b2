#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

// Invariants the monkey checks after every step, per scene. Every scene gets
// the generic ones (the game answers, the snapshot is valid JSON); a scene
// adds its own with one static registration in a file of this folder:
//
//     static const MonkeyCheck kChecks("crop", [](engine::Engine& e, const nlohmann::json& state,
//                                               std::vector<std::string>& problems) { ... });
//
// A check appends one line per broken invariant to `problems`. `state` is the
// latest `state` snapshot (taken every 50th check, as it is costly); checks
// that must be exact read the engine directly.
class MonkeyCheck {
public:
    using Fn = std::function<void(engine::Engine&, const nlohmann::json& state, std::vector<std::string>& problems)>;

    MonkeyCheck(std::string scene, Fn check) { registry()[std::move(scene)].push_back(std::move(check)); }

    static std::map<std::string, std::vector<Fn>>& registry() {
        static std::map<std::string, std::vector<Fn>> checks;
        return checks;
    }
};
