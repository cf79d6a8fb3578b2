#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Object.h"
#include "frontends/window/DrawList.h"

namespace engine {
class Canvas;
class Engine;
class MeshRenderer;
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
// Interface graphics under a world-space canvas are depth tested
// (less-or-equal) unless their material's depth-test mode
// (engine::kDepthTestModeProperty) names another comparison; a run of
// graphics with another comparison becomes a layer of its own, in order.
//
// Layers: renderers, particles, lines and world-space graphics on a layer the
// main camera's culling mask leaves out are not drawn. Screen canvases always are.
class SceneRenderer {
public:
    // A mesh whose material's "unlit" int is 1 is drawn in its flat colour
    // (flashes and glows).
    static constexpr const char* kUnlitProperty = "unlit";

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
                   std::vector<UiLayer>& layers);
    void addGraphics(const engine::Object& object, glm::vec2 screenSize, engine::CompareFunction canvasCompare,
                     engine::LayerMask mask, std::size_t first, std::vector<UiLayer>& layers);

    std::map<std::string, ShapeBuilder, std::less<>> shapes_;
    std::set<std::string, std::less<>> warned_;
    engine::LayerMask cullingMask_ = engine::kAllLayers;  // the main camera's, for this frame
};

}  // namespace frontend
