#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// One playground scene's layout as its file describes it: what kind of
// course it is ("ball", "jumper", "boats", "pendulum", "paint"), where the
// player starts, and the pieces placed in the world, each of a kind the
// course's builder knows (a block, a coin, a switch, a gate...). Parse
// validates the whole file and reports every fault with the field named.
struct Course {
    struct Piece {
        std::string Kind;
        std::string Name;
        glm::vec3 At{0.0f};
        glm::vec3 Size{1.0f};
        glm::vec3 Rotation{0.0f};  // Euler degrees
        std::string Look;          // a colour of the playground's palette
        std::string Shape = "Box";  // props: Box, RoundedBox, Sphere, Cylinder
        bool Bounce = false;        // the jumper bounces on it
        std::string Opens;          // a switch: the piece it works
        int Presses = 2;            // a switch: the loops it runs the piece it works
        std::string Group;          // lifts gathered in one list
        float Power = 0.0f;         // a pad's push
        float Height = 0.0f;        // a door's rise
        float Time = 1.0f;          // a door's rise time
        float Share = 0.5f;         // a paint target's share to cover
        float Top = 0.0f;           // a step's top
        glm::vec2 Cell{0.0f};       // a step's x, z
        glm::vec3 Move{0.0f};       // a ledge's travel
        glm::vec3 Spin{0.0f};       // degrees a second
        glm::vec3 Bob{0.0f};        // a pendulum's bob from its pivot
        glm::vec3 Lamp{0.0f};       // decorations: where the lamp stands
        glm::vec3 Trigger{0.0f};    // a switch's or pad's trigger box; zero keeps the kind's own
        float Rise = 0.0f;          // a pad: its trigger's centre over the pad
        bool HasRail = false;
        glm::vec2 Rail{0.0f};       // a draggable pendulum's pivot range along x
        std::vector<glm::vec3> Points;  // a river's course
    };

    std::string Kind;
    bool HasStart = false;
    glm::vec3 Start{0.0f};
    std::vector<Piece> Pieces;

    // The first piece of `kind` (the builder asks only for those the file must hold).
    const Piece* First(const std::string& kind) const;
    const Piece* Named(const std::string& name) const;

    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
    static constexpr std::size_t kMaxPieces = 1000;
    static constexpr std::size_t kMaxPoints = 64;

    struct Result;
    // `fileName` names the source in the messages; `kind` is the course the
    // scene wants (a file of another kind is a fault).
    static Result Parse(const std::string& text, const std::string& fileName, const std::string& kind);
    static Result Load(const std::filesystem::path& file, const std::string& kind);

    // Where the course files live: the folder set here (tests), else the
    // assets folder joined with "courses".
    static std::filesystem::path Directory();
    static void SetAssetsDirectory(std::filesystem::path directory);
    static std::filesystem::path FileFor(const std::string& name) { return Directory() / (name + ".json"); }
    // The kinds of piece a course of `kind` may hold (empty: no such course).
    static std::vector<std::string> PieceKinds(const std::string& kind);
};

struct Course::Result {
    std::optional<Course> Level;
    // "file: field.path: reason", one line a fault.
    std::vector<std::string> Errors;
};
