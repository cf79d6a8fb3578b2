#include "engine/platform/Settings.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/scene/Log.h"

#ifndef HARVEST_CONFIG_DIR
#define HARVEST_CONFIG_DIR "config"
#endif

namespace engine {

namespace {

constexpr const char* kFileName = "settings.json";

// Copies a string field when present; a wrong type is an error, the old value stays.
bool readString(const nlohmann::json& object, const char* name, std::string& out, const std::filesystem::path& file,
                const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        logError("[config] " + file.string() + ": " + where + name + " must be a string, not " + it->type_name() +
                 "; the field is ignored");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::filesystem::path Settings::defaultConfigDirectory() { return HARVEST_CONFIG_DIR; }

Settings Settings::load(const std::filesystem::path& configDirectory, const std::filesystem::path& dataDirectory) {
    Settings settings;
    if (!configDirectory.empty()) settings.apply(configDirectory / kFileName);
    if (!dataDirectory.empty()) settings.apply(dataDirectory / kFileName);
    return settings;
}

bool Settings::apply(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        logError("[config] cannot read " + file.string() + "; using the defaults");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        logError("[config] " + file.string() + " is not valid JSON (" + e.what() + "); using the defaults");
        return false;
    }
    if (!root.is_object()) {
        logError("[config] " + file.string() + " must hold a JSON object, not " + root.type_name() +
                 "; using the defaults");
        return false;
    }

    bool ok = true;
    if (auto it = root.find("analytics"); it != root.end()) {
        if (it->is_object()) {
            ok &= readString(*it, "gameKey", analytics.gameKey, file, "analytics.");
            ok &= readString(*it, "secretKey", analytics.secretKey, file, "analytics.");
        } else {
            logError("[config] " + file.string() + ": analytics must be an object, not " + it->type_name());
            ok = false;
        }
    }
    ok &= readString(root, "adNetwork", adNetwork, file, "");
    logInfo("[config] read " + file.string());
    return ok;
}

}  // namespace engine
