#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "frontends/window/DrawList.h"
#include "frontends/window/Gl.h"
#include "frontends/window/ShaderProgram.h"
#include "frontends/window/TextLayout.h"

namespace frontend {

// Draws a FrameDrawList with OpenGL 3.3 core (or ES 3): lit procedural
// meshes, camera-facing line ribbons, then interface layers (coloured quads
// with fill amounts and rounded corners, text from baked font atlases).
// Needs a current context for its whole life.
//
// Global shader values (engine::GlobalShaderValues) reach every program as
// uniforms of the same name, set whenever a program is put to use: floats,
// vectors and colours as they are, textures by id ("white", or one added with
// addTexture; any other id, or none, binds transparent black). The lit shader
// reads the colour "_GlobalTint" (its alpha says how strongly it tints).
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds shaders and uploads every procedural mesh once. False (logged) on failure.
    bool init();

    void render(const FrameDrawList& frame, glm::ivec2 viewport);

    // The back buffer as rows of RGBA, top row first.
    std::vector<std::uint8_t> readPixels(glm::ivec2 size) const;
    // Writes the back buffer to a PNG; false (logged) when it cannot.
    bool saveScreenshot(const std::string& path, glm::ivec2 size) const;

    FontSet& fonts() { return fonts_; }
    // A texture global shader values may name by `id`; the renderer does not own it.
    void addTexture(std::string id, GLuint texture) { textures_[std::move(id)] = texture; }

    struct Stats {
        int meshDraws = 0;
        int uiQuads = 0;
        int glyphs = 0;
        int drawCalls = 0;
        long triangles = 0;
        bool groundCleared = false;  // the ground went out as a clear of its rows
    };
    const Stats& lastStats() const { return stats_; }

    // Off: every mesh at full detail whatever its size on screen (for comparisons).
    void setDetailBudget(bool on) { detailBudget_ = on; }
    // Off: a flat, plain ground is drawn as a mesh even where clearing its
    // rows to its colour gives the same pixels (for comparisons).
    void setGroundAsClear(bool on) { groundAsClear_ = on; }
    // Off: every interface item is drawn with the full interface program
    // instead of the smallest one that draws it (for comparisons). The first
    // frame always draws with the full one: it compiles fewer programs.
    void setSmallestUiPrograms(bool on) { smallestUiPrograms_ = on; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    struct UiVertex {
        float x, y;
        float u, v;
        float r, g, b, a;
        float lx, ly;                            // position inside the rect, 0..1
        float method, amount, origin, clockwise;  // fill; method -1 marks text
        float w, h, radius;                      // rect size and corner radius
    };
    struct LineVertex {
        float x, y, z;
        float r, g, b, a;
    };

    void useProgram(const ShaderProgram& program);
    // Per instance: model matrix, normal matrix, colour, flags (unlit, two-sided).
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float flags[2];
    };
    struct Batch {
        std::size_t key;  // shape * kMeshDetailLevels + level
        bool blend;
        bool depthTest;
        bool mirrored;  // its instances show their outside clockwise on screen
        float largest;  // the biggest instance on screen, in pixels
        std::vector<Instance> instances;
    };
    static constexpr GLuint kInstanceFirstAttribute = 2;
    static constexpr GLuint kInstanceAttributes = 9;  // 4 model columns, 3 normal columns, colour, flags

    struct GroundRows {
        const MeshDraw* ground = nullptr;
        int first = 0, count = 0;  // framebuffer rows, bottom up
        glm::vec3 color{0.0f};
    };
    GroundRows groundRows(const FrameDrawList& frame, glm::ivec2 viewport) const;
    void clear(const FrameDrawList& frame, const GroundRows& ground, glm::ivec2 viewport);
    void drawMeshes(const FrameDrawList& frame, glm::ivec2 viewport, const GroundRows& ground);
    void drawLines(const FrameDrawList& frame);
    void drawLayer(const UiLayer& layer);
    void flushUi(GLuint texture);
    void pushQuad(const UiQuad& quad);
    GLuint atlasTexture(const FontAtlas& atlas, bool bold);

    ShaderProgram lit_;
    ShaderProgram flat_;
    ShaderProgram ui_;       // interface quads with a fill (and anything else)
    ShaderProgram uiText_;   // glyphs from a font atlas
    ShaderProgram uiPlain_;  // quads without a fill, some rounded
    ShaderProgram uiSquare_;  // square quads without a fill
    const ShaderProgram* uiProgram_ = nullptr;  // the one in use in this layer
    const UiLayer* uiLayer_ = nullptr;
    bool uiFilled_ = false;  // a quad waiting to be drawn has a fill
    bool uiRounded_ = false;  // a quad waiting to be drawn has rounded corners
    std::array<std::array<GpuMesh, kMeshDetailLevels>, kMeshShapeCount> meshes_{};
    GLuint instanceVbo_ = 0;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
    // Per shape, detail level and winding: the opaque depth-tested batch still
    // open for more instances, or SIZE_MAX.
    std::array<std::size_t, kMeshShapeCount * kMeshDetailLevels * 2> openBatches_{};
    bool detailBudget_ = true;
    bool groundAsClear_ = true;
    bool smallestUiPrograms_ = true;
    bool uiSmallestThisFrame_ = false;
    long framesRendered_ = 0;
    GLuint lineVao_ = 0, lineVbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint whiteTexture_ = 0;
    GLuint noTexture_ = 0;
    std::map<std::string, GLuint, std::less<>> textures_;
    std::vector<UiVertex> uiVertices_;
    std::vector<LineVertex> lineVertices_;
    FontSet fonts_;
    std::array<std::array<GLuint, 3>, 2> fontTextures_{};
    const FontAtlas* fontTextureOwners_[2][3] = {};
    Stats stats_;
    bool ready_ = false;
};

}  // namespace frontend
