#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Material.h"
#include "engine/scene/MathUtil.h"
#include "frontends/window/MeshShapes.h"

namespace frontend {

// What one frame draws, gathered from the scene without touching GL, so the
// gathering can be tested on its own and the GL side stays a plain consumer.
// Two equal lists draw the same pixels: the window skips a frame whose list
// equals the one on screen.

struct MeshDraw {
    MeshShape shape = MeshShape::Box;
    glm::mat4 model{1.0f};
    engine::Color color{1.0f};
    bool depthTest = true;
    bool unlit = false;  // effects: flat colour, no light

    bool operator==(const MeshDraw&) const = default;
};

// A polyline of camera-facing ribbon segments.
struct LineDraw {
    std::vector<glm::vec3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    engine::Color startColor{1.0f};
    engine::Color endColor{1.0f};

    bool operator==(const LineDraw&) const = default;
};

enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial360 };

// A rectangle of an interface layer, in layer units (reference pixels for the
// screen, canvas units for a world-space canvas), y down.
struct UiQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    engine::Color color{1.0f};
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;      // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    bool clockwise = true;   // radial fills
    float cornerRadius = 0;  // rounded corners, in layer units

    bool operator==(const UiQuad&) const = default;
};

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

struct UiText {
    std::string text;  // UTF-8, may hold <color=#rrggbb> markup
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    float fontSize = 28.0f;
    bool bold = false;
    engine::Color color{1.0f};
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;

    bool operator==(const UiText&) const = default;
};

using UiItem = std::variant<UiQuad, UiText>;

// A flat layer of interface items drawn in order with one transform from
// layer units to clip space.
struct UiLayer {
    glm::mat4 toClip{1.0f};
    float pixelsPerUnit = 1.0f;  // framebuffer pixels per layer unit, for the font size choice
    // Screen layers pass always; world-space labels compare less-or-equal
    // (they may hide behind scenery) unless their material asks otherwise.
    engine::CompareFunction depthCompare = engine::CompareFunction::Always;
    std::vector<UiItem> items;

    bool operator==(const UiLayer&) const = default;
};

struct FrameDrawList {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Color clearColor{0.46f, 0.72f, 0.42f, 1.0f};
    glm::vec3 lightDirection{-0.35f, -0.85f, 0.4f};  // the way the light travels, world space
    engine::Color lightColor{1.0f, 0.97f, 0.92f, 1.0f};
    engine::Color ambientColor{0.48f, 0.5f, 0.55f, 1.0f};

    std::vector<MeshDraw> meshes;
    std::vector<LineDraw> lines;
    std::vector<UiLayer> worldLayers;   // after the 3D scene
    std::vector<UiLayer> screenLayers;  // last, over everything

    bool operator==(const FrameDrawList&) const = default;
};

}  // namespace frontend
