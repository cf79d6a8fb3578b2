#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "pathpuzzle/BlockLineColor.h"

// One path-puzzle level as its file describes it: grid spacing, blocks with
// their line pieces and connectors, the controller's settings, end actions
// and scenery. Parse validates the whole file and reports every fault.
struct PathLevel {
    struct Line {
        BlockLineColor Color = BlockLineColor::Yellow;
        glm::vec2 From{0.0f};  // block-local x, z
        glm::vec2 To{0.0f};
    };
    struct Connector {
        BlockLineColor Color = BlockLineColor::Yellow;
        glm::vec2 Position{0.0f};  // block-local x, z; the connector sits at height 0.2
        int Line = 0;              // index into the block's lines
    };
    struct Block {
        std::string Name;
        glm::vec3 Position{0.0f};
        int Group = 0;
        std::string Base = "grass";
        std::vector<Line> Lines;
        std::vector<Connector> Connectors;
        std::vector<glm::vec2> Stations;  // line ends drawn as a stop
    };
    struct Scenery {
        std::string Name;
        std::string Shape = "Box";  // Box, RoundedBox, Sphere, Cylinder, Plane
        glm::vec3 Position{0.0f};
        glm::vec3 Rotation{0.0f};  // Euler degrees
        glm::vec3 Scale{1.0f};
        std::array<float, 4> Color{1, 1, 1, 1};
        bool OnEnd = false;  // hidden until the level is solved
    };
    struct EndMove {
        std::string Object;  // a scenery name
        glm::vec3 TargetPosition{0.0f};
        glm::vec3 TargetRotation{0.0f};
        float Time = 1.0f;
        float Delay = 0.0f;
    };

    std::string Name;
    float Grid = 2.0f;
    bool AutoMix = true;
    bool OnEndHideConn = true;
    bool OnEndHideBase = true;
    bool OnEndZoomOut = true;
    float PreviewRadius = 9.0f;
    float CameraRadius = 4.0f;  // framing while playing
    float LightUpTime = 1.2f;   // the solved network shines this long before the end actions
    std::string Hint;
    std::vector<Block> Blocks;
    std::vector<Scenery> Sceneries;
    std::vector<EndMove> EndMoves;

    // What a level file may hold. The largest shipped level is 14 KB with 30
    // blocks of at most 4 lines and 4 connectors; these bound the time and
    // memory a hand-made or damaged file can cost, and a file past one is
    // refused with a fault that names the cap.
    static constexpr std::uintmax_t kMaxFileBytes = 2 * 1024 * 1024;
    static constexpr std::size_t kMaxBlocks = 2500;
    static constexpr std::size_t kMaxPerBlock = 64;  // lines, connectors and stations of one block
    static constexpr std::size_t kMaxSceneries = 2500;
    static constexpr std::size_t kMaxEndMoves = 2500;

    struct Result;
    // `fileName` names the source in the messages (for example "river2.json").
    static Result Parse(const std::string& text, const std::string& fileName);
    // Only a regular file is read (a FIFO or a device is refused without
    // blocking), and at most kMaxFileBytes of it.
    static Result Load(const std::filesystem::path& file);

    // Where the level files live: HARVESTDAY_ASSETS_DIR (or the folder set
    // here) joined with "pathpuzzle", else the shipped assets.
    static std::filesystem::path Directory();
    static void SetAssetsDirectory(std::filesystem::path directory);
    static std::filesystem::path FileFor(const std::string& name) { return Directory() / (name + ".json"); }
};

struct PathLevel::Result {
    std::optional<PathLevel> Level;
    // "file: field.path: reason", one line a fault.
    std::vector<std::string> Errors;
};
