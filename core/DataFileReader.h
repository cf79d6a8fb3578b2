#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

// Reads the fields of one content file (a path level, a course) and collects
// every fault as "file: field.path: reason", so a bad file names all that is
// wrong with it at once. `what` names the kind of file in the messages about
// caps ("a level file may").
class DataFileReader {
public:
    explicit DataFileReader(std::string file, std::string what = "level file")
        : _file(std::move(file)), _what(std::move(what)) {}

    std::vector<std::string> errors;

    void Fail(const std::string& path, const std::string& reason);

    // "a number", "a string", "an object": what a value is, for the messages.
    static std::string Kind(const nlohmann::json& value);
    static std::string Join(const std::string& path, const std::string& key);

    // Every key of `object` must be one of `known` (a typo should not pass silently).
    void KnownKeys(const nlohmann::json& object, const std::string& path, std::initializer_list<const char*> known);
    void KnownKeys(const nlohmann::json& object, const std::string& path, const std::vector<std::string>& known);

    bool Number(const nlohmann::json& value, const std::string& path, float& out);
    // A number in [min, max]; `out` keeps its value when the field is wrong.
    bool Ranged(const nlohmann::json& value, const std::string& path, float& out, float min, float max);
    void OptNumber(const nlohmann::json& object, const std::string& path, const char* key, float& out, float min,
                   float max);
    bool Int(const nlohmann::json& value, const std::string& path, int& out);
    void OptInt(const nlohmann::json& object, const std::string& path, const char* key, int& out);
    void OptBool(const nlohmann::json& object, const std::string& path, const char* key, bool& out);
    bool Bool(const nlohmann::json& value, const std::string& path, bool& out);
    bool String(const nlohmann::json& value, const std::string& path, std::string& out);
    bool Vector(const nlohmann::json& value, const std::string& path, float* out, int count);
    bool Vec2(const nlohmann::json& value, const std::string& path, glm::vec2& out);
    bool Vec3(const nlohmann::json& value, const std::string& path, glm::vec3& out);

    // A list of at most `cap` entries; a longer one is a fault and is not read.
    const nlohmann::json* List(const nlohmann::json& object, const std::string& path, const char* key, bool required,
                               std::size_t cap);

    // The text parsed as the object every content file holds at its top. A text
    // over `maxBytes`, bad JSON (the parser's message carries the line and
    // column) or another kind of value is a fault, and nothing is returned.
    std::optional<nlohmann::json> Root(const std::string& text, std::size_t maxBytes);

    // The whole text of a content file. Only a regular file is read (a FIFO or
    // a device is refused without blocking), and at most `maxBytes` of it;
    // `fault` says why not, named by the file.
    static std::optional<std::string> ReadText(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                               const std::string& what, std::string& fault);

    // Where content files live: HARVESTDAY_ASSETS_DIR, else the shipped assets.
    static std::filesystem::path AssetsDirectory();

private:
    std::string _file;
    std::string _what;
};
