#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

// Where the towers stand, as assets/minipuzzles/towers.json describes it:
// the target towers, and the colour towers that each feed one target. The
// goals are dealt over the colours the sources carry. Parse validates the
// whole file and reports every fault with the field named.
struct TowerLayout {
    struct Target {
        std::string Name;
        glm::vec3 At{0.0f};  // on the table, x and z
    };
    struct Source {
        std::string Name;
        glm::vec3 At{0.0f};
        std::string Color;  // one of the source paints: Red, Yellow, Blue, White, Black
        std::string Feeds;  // the target it sends its units to
    };

    std::vector<Target> Targets;
    std::vector<Source> Sources;

    static constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;
    static constexpr std::size_t kMaxTargets = 6;   // the goal cards and panels have room for this many
    static constexpr std::size_t kMaxSources = 48;

    struct Result;
    static Result Parse(const std::string& text, const std::string& fileName);
    static Result Load(const std::filesystem::path& file);

    // assets/minipuzzles/towers.json, or the folder set here (tests).
    static std::filesystem::path File();
    static void SetAssetsDirectory(std::filesystem::path directory);
    // The paints a source may carry, by name, in the order the goals are dealt over.
    static const std::vector<std::string>& Paints();
};

struct TowerLayout::Result {
    std::optional<TowerLayout> Layout;
    // "file: field.path: reason", one line a fault.
    std::vector<std::string> Errors;
};
