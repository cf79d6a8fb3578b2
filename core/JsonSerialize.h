#pragma once

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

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

    // A whole number that fits Int, for the from_json of a type read from a
    // file: nlohmann's own get<int>() of a fraction truncates it, and of a
    // number outside int's range is undefined behaviour. Anything else
    // throws, which Deserialize logs as a file it could not read.
    template <class Int>
    static Int WholeNumber(const nlohmann::json& value) {
        static_assert(std::is_integral_v<Int>);
        using Limits = std::numeric_limits<Int>;
        if (value.is_number_unsigned()) {
            const auto n = value.get<std::uint64_t>();
            if (n <= static_cast<std::uint64_t>(Limits::max())) return static_cast<Int>(n);
        } else if (value.is_number_integer()) {
            const auto n = value.get<std::int64_t>();
            if (std::cmp_greater_equal(n, Limits::min()) && std::cmp_less_equal(n, Limits::max()))
                return static_cast<Int>(n);
        } else if (value.is_number_float()) {
            const double d = value.get<double>();
            // Both bounds as doubles: min() is exact, max() + 1 is a power of two.
            const double below = static_cast<double>(Limits::min());
            const double above = 2.0 * static_cast<double>(Limits::max() / 2 + 1);
            if (d == std::trunc(d) && d >= below && d < above) return static_cast<Int>(d);
        } else {
            throw std::invalid_argument("expected a whole number, found " + std::string(value.type_name()));
        }
        throw std::out_of_range(value.dump() + " is not a whole number from " + std::to_string(Limits::min()) +
                                " to " + std::to_string(Limits::max()));
    }

private:
    static void WriteText(const std::string& text, const std::string& filePath);
    // Nothing when no file exists; throws when one exists but cannot be read.
    static std::optional<std::string> ReadText(const std::string& filePath);
    static void LogError(const std::string& filePath, const std::exception& error);
};
