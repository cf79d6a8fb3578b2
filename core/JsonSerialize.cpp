/*
 * Does the file access behind the JSON templates: text goes out and comes in whole, as raw bytes.
 * Failures are thrown; Deserialize catches those from reading and passes them to LogError.
 */
#include "core/JsonSerialize.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/scene/Log.h"

void JsonSerialize::WriteText(const std::string& text, const std::string& filePath) {
    std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot write \"" + filePath + "\"");
    file << text;
    // Buffered text may fail only when it reaches the file, so flush before the check.
    file.flush();
    if (!file) throw std::runtime_error("writing \"" + filePath + "\" failed");
}

std::optional<std::string> JsonSerialize::ReadText(const std::string& filePath) {
    std::error_code ec;
    // A failed lookup also counts as no file.
    if (!std::filesystem::exists(filePath, ec)) return std::nullopt;
    std::ifstream file(filePath, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open \"" + filePath + "\"");
    std::ostringstream text;
    text << file.rdbuf();
    // Refuses directories, which some platforms let a stream open.
    if (file.bad() || !std::filesystem::is_regular_file(filePath, ec))
        throw std::runtime_error("cannot read \"" + filePath + "\"");
    return text.str();
}

void JsonSerialize::LogError(const std::string& filePath, const std::exception& error) {
    engine::logError("JSON file \"" + filePath + "\" not read: " + error.what());
}
