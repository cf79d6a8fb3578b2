#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "frontends/window/DrawList.h"

namespace engine {
class Canvas;
class Engine;
class MeshRenderer;
class Object;
}  // namespace engine

namespace frontend {

// Turns what the scenes hold into a frame's draw list. It only reads the
// scenes: the persistent scene and the loaded one, every enabled renderer on
// an object active in the hierarchy with its object's world matrix and its
// shared material's colour (alpha included), particles, lines, world-space
// canvases and then the screen canvases by sorting order.
//
// Mesh choice: a MeshRenderer's kind picks the built-in shape; its shapeId,
// when it names a MeshShape ("Star", "Disc", "Cone"... see meshShapeName), picks
// that shape instead, so the flat colour marks are one child renderer each.
// A Custom kind with a registered shape id draws the registered view.
//
// Interface graphics under a world-space canvas draw with depth testing unless
// their material's "depthTest" int is kDepthAlways (an overlay on top).
class SceneRenderer {
public:
    static constexpr const char* kDepthTestProperty = "depthTest";
    static constexpr int kDepthAlways = 8;
    // A mesh whose material's "unlit" int is 1 is drawn in its flat colour
    // (flashes and glows).
    static constexpr const char* kUnlitProperty = "unlit";  // the comparison "always" of the depth modes never..always = 1..8

    // A game-specific view for MeshRenderers whose shapeId names it: adds
    // draws for one renderer at `model` in `color`.
    using ShapeBuilder = std::function<void(const engine::MeshRenderer&, const glm::mat4& model,
                                            const engine::Color& color, std::vector<MeshDraw>& out)>;
    void registerShape(std::string shapeId, ShapeBuilder builder);

    // screenSize: engine screen units (window coordinates); pixelRatio:
    // framebuffer pixels per screen unit.
    void build(engine::Engine& engine, glm::vec2 screenSize, float pixelRatio, FrameDrawList& out);

private:
    void addMesh(const engine::MeshRenderer& renderer, FrameDrawList& out);
    void addCanvas(const engine::Canvas& canvas, glm::vec2 screenSize, float pixelRatio, const FrameDrawList& frame,
                   UiLayer& layer);
    void addGraphics(const engine::Object& object, glm::vec2 screenSize, UiLayer& layer, bool& overlay);

    std::map<std::string, ShapeBuilder, std::less<>> shapes_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace frontend
