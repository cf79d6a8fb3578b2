#pragma once

#include <exception>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// Writes an object to a JSON file and reads it back, whole. Types take part
// through nlohmann's to_json / from_json found by argument-dependent lookup.
class JsonSerialize {
public:
    // Compact JSON, replacing any earlier content. Errors (an unwritable
    // path) propagate to the caller.
    template <class T>
    static void Serialize(const T& obj, const std::string& filePath) {
        const nlohmann::json json = obj;
        WriteText(json.dump(), filePath);
    }

    // Nothing when the file is missing (quietly), unreadable, not JSON or
    // not shaped as a T (logged); never throws.
    template <class T>
    static std::optional<T> Deserialize(const std::string& filePath) {
        try {
            const std::optional<std::string> text = ReadText(filePath);
            if (!text) return std::nullopt;
            return nlohmann::json::parse(*text).get<T>();
        } catch (const std::exception& error) {
            LogError(filePath, error);
            return std::nullopt;
        }
    }

private:
    static void WriteText(const std::string& text, const std::string& filePath);
    // Nothing when no file exists; throws when one exists but cannot be read.
    static std::optional<std::string> ReadText(const std::string& filePath);
    static void LogError(const std::string& filePath, const std::exception& error);
};
