#include "frontends/window/GlRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image_write.h>

#include "engine/render/GlobalShaderValues.h"
#include "engine/scene/Log.h"

namespace frontend {

namespace {

// Meshes are drawn instanced: each instance brings its model matrix, normal
// matrix, colour and flags (unlit, two-sided) as vertex attributes.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormalMatrix;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec2 iFlags;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
flat out vec2 vFlags;
void main() {
    vNormal = iNormalMatrix * aNormal;
    vColor = iColor;
    vFlags = iFlags;
    gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0);
}
)";

// One directional light with a soft, slightly sky-tinted ambient term.
const char* kLitFragment = R"(
in vec3 vNormal;
in vec4 vColor;
flat in vec2 vFlags;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 _GlobalTint;  // a scene-wide light colour; alpha is how strongly it applies (0: none)
out vec4 fragColor;
void main() {
    if (vFlags.x > 0.5) { fragColor = vColor; return; }
    vec3 n = normalize(vNormal);
    float d = dot(n, -uLightDirection);
    if (vFlags.y > 0.5) d = abs(d);
    d = max(d, 0.0);
    float sky = 0.85 + 0.15 * n.y;
    vec3 light = uAmbient * sky + uLightColor * d * 0.7;
    light *= mix(vec3(1.0), _GlobalTint.rgb, clamp(_GlobalTint.a, 0.0, 1.0));
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kFlatFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec3 aShape;
uniform mat4 uToClip;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vFill;
out vec3 vShape;
void main() {
    vUv = aUv; vColor = aColor; vLocal = aLocal; vFill = aFill; vShape = aShape;
    gl_Position = uToClip * vec4(aPosition, 0.0, 1.0);
}
)";

// How much of a pixel a rounded rectangle covers: `local` runs 0..1 across
// the quad, `shape` is its size in pixels and its corner radius (0: square).
const char* kRoundedCoverage = R"(
float roundedCoverage(vec2 local, vec3 shape) {
    if (shape.z <= 0.0) return 1.0;
    vec2 halfSize = shape.xy * 0.5;
    vec2 q = abs(local * shape.xy - halfSize) - (halfSize - vec2(shape.z));
    float dist = length(max(q, 0.0)) - shape.z;
    return clamp(0.5 - dist, 0.0, 1.0);
}
)";

// Fill methods: 0 none, 1 horizontal, 2 vertical, 3 radial; -1 is text.
const std::string kUiFragment = std::string(kRoundedCoverage) + R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vFill;
in vec3 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
const float TAU = 6.28318530718;
void main() {
    if (vFill.x < -0.5) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
        return;
    }
    float amount = vFill.y;
    float origin = vFill.z;
    if (vFill.x > 0.5 && vFill.x < 1.5) {
        if (origin < 0.5 ? vLocal.x > amount : vLocal.x < 1.0 - amount) discard;
    } else if (vFill.x > 1.5 && vFill.x < 2.5) {
        float up = 1.0 - vLocal.y;
        if (origin < 0.5 ? up > amount : up < 1.0 - amount) discard;
    } else if (vFill.x > 2.5) {
        vec2 v = vec2(vLocal.x - 0.5, 0.5 - vLocal.y);
        vec2 s = origin < 0.5 ? vec2(0.0, -1.0) : origin < 1.5 ? vec2(1.0, 0.0) : origin < 2.5 ? vec2(0.0, 1.0) : vec2(-1.0, 0.0);
        float ccw = atan(s.x * v.y - s.y * v.x, dot(s, v));
        if (ccw < 0.0) ccw += TAU;
        float angle = vFill.w > 0.5 ? mod(TAU - ccw, TAU) : ccw;
        if (angle > amount * TAU) discard;
    }
    fragColor = vec4(vColor.rgb, vColor.a * roundedCoverage(vLocal, vShape));
}
)";

// Mesa's software rasteriser runs every branch of a shader for every pixel
// (the branches only mask lanes), so the interface draws each run of items
// with the smallest program that draws it: text samples its atlas, a quad
// without a fill has only the rounded-corner distance, and only quads with a
// fill pay for the fill tests (the radial one takes an arc tangent); a run
// of square quads without a fill only writes its colour. Each computes what
// the full program's branch for its items computes.
const char* kUiTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

const std::string kUiPlainFragment = std::string(kRoundedCoverage) + R"(
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * roundedCoverage(vLocal, vShape));
}
)";

const char* kUiSquareFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// "Always" draws with the depth test off: the same pixels, less work.
void setDepthCompare(engine::CompareFunction compare) {
    using engine::CompareFunction;
    if (compare == CompareFunction::Always || compare == CompareFunction::Disabled) {
        glDisable(GL_DEPTH_TEST);
        return;
    }
    GLenum func = GL_LEQUAL;
    switch (compare) {
        case CompareFunction::Never: func = GL_NEVER; break;
        case CompareFunction::Less: func = GL_LESS; break;
        case CompareFunction::Equal: func = GL_EQUAL; break;
        case CompareFunction::LessEqual: func = GL_LEQUAL; break;
        case CompareFunction::Greater: func = GL_GREATER; break;
        case CompareFunction::NotEqual: func = GL_NOTEQUAL; break;
        case CompareFunction::GreaterEqual: func = GL_GEQUAL; break;
        default: break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(func);
}

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    for (auto& levels : meshes_) {
        for (auto& m : levels) {
            if (m.vao) glDeleteVertexArrays(1, &m.vao);
            if (m.vbo) glDeleteBuffers(1, &m.vbo);
            if (m.ebo) glDeleteBuffers(1, &m.ebo);
        }
    }
    GLuint buffers[] = {lineVbo_, uiVbo_, instanceVbo_};
    glDeleteBuffers(3, buffers);
    GLuint arrays[] = {lineVao_, uiVao_};
    glDeleteVertexArrays(2, arrays);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (noTexture_) glDeleteTextures(1, &noTexture_);
    for (auto& face : fontTextures_) {
        for (GLuint t : face) {
            if (t) glDeleteTextures(1, &t);
        }
    }
}

bool GlRenderer::init() {
    if (!lit_.build("lit", kLitVertex, kLitFragment) || !flat_.build("flat", kFlatVertex, kFlatFragment) ||
        !ui_.build("ui", kUiVertex, kUiFragment.c_str()) || !uiText_.build("ui text", kUiVertex, kUiTextFragment) ||
        !uiPlain_.build("ui plain", kUiVertex, kUiPlainFragment.c_str()) ||
        !uiSquare_.build("ui square", kUiVertex, kUiSquareFragment)) {
        return false;
    }
    glGenBuffers(1, &instanceVbo_);
    for (std::size_t i = 0; i < kMeshShapeCount; ++i) {
        for (int level = 0; level < kMeshDetailLevels; ++level) {
            MeshData data = buildMesh(static_cast<MeshShape>(i), level);
            GpuMesh& m = meshes_[i][static_cast<std::size_t>(level)];
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ebo);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            for (GLuint a = kInstanceFirstAttribute; a < kInstanceFirstAttribute + kInstanceAttributes; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
            m.indexCount = static_cast<GLsizei>(data.indices.size());
        }
    }

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, r)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    auto attribute = [](GLuint index, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 2, offsetof(UiVertex, x));
    attribute(1, 2, offsetof(UiVertex, u));
    attribute(2, 4, offsetof(UiVertex, r));
    attribute(3, 2, offsetof(UiVertex, lx));
    attribute(4, 4, offsetof(UiVertex, method));
    attribute(5, 3, offsetof(UiVertex, w));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const std::uint8_t clear[4] = {0, 0, 0, 0};
    glGenTextures(1, &noTexture_);
    glBindTexture(GL_TEXTURE_2D, noTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    textures_["white"] = whiteTexture_;
    ready_ = true;
    return true;
}

void GlRenderer::render(const FrameDrawList& frame, glm::ivec2 viewport) {
    stats_ = {};
    // Mesa compiles a program for its state at the program's first draw, and
    // the first frame on screen waits for every one it uses: that frame
    // draws the interface with the full program alone, and the smaller ones
    // (a saving on every later frame) are compiled from the second frame on.
    uiSmallestThisFrame_ = smallestUiPrograms_ && framesRendered_ > 0;
    ++framesRendered_;
    glViewport(0, 0, viewport.x, viewport.y);
    const GroundRows ground = ready_ && groundAsClear_ ? groundRows(frame, viewport) : GroundRows{};
    clear(frame, ground, viewport);
    if (!ready_) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    drawMeshes(frame, viewport, ground);
    drawLines(frame);
    for (const auto& layer : frame.worldLayers) drawLayer(layer);
    for (const auto& layer : frame.screenLayers) drawLayer(layer);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Depth and stencil are cleared together: the packed buffer then takes a
// plain fill, where depth alone has Mesa's software rasteriser read and
// mask every word to keep the stencil (about a sixth of a menu frame's CPU).
// A ground seen as whole rows of one colour is the clear colour of the full
// buffer (the fast clear); only the rows beside it take the scene's clear
// colour, through scissored clears, which Mesa draws as quads.
void GlRenderer::clear(const FrameDrawList& frame, const GroundRows& ground, glm::ivec2 viewport) {
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const bool rows = ground.ground && ground.count > 0;
    const glm::vec3 full = rows ? ground.color : glm::vec3(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b);
    glClearColor(full.r, full.g, full.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!rows) return;
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    const int above = ground.first + ground.count;
    if (ground.first > 0) {
        glScissor(0, 0, viewport.x, ground.first);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (above < viewport.y) {
        glScissor(0, above, viewport.x, viewport.y - above);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::useProgram(const ShaderProgram& program) {
    program.use();
    // Names a shader does not declare have no location; GL ignores those.
    for (const auto& [name, value] : engine::GlobalShaderValues::allFloats()) program.set(name.c_str(), value);
    for (const auto& [name, value] : engine::GlobalShaderValues::allVectors()) program.set(name.c_str(), value);
    for (const auto& [name, value] : engine::GlobalShaderValues::allColors()) program.set(name.c_str(), glm::vec4(value));
    GLint unit = 1;  // unit 0 is the interface's own texture
    for (const auto& [name, id] : engine::GlobalShaderValues::allTextures()) {
        if (program.location(name.c_str()) < 0) continue;
        auto known = textures_.find(id);
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, known == textures_.end() ? noTexture_ : known->second);
        program.set(name.c_str(), unit);
        ++unit;
    }
    glActiveTexture(GL_TEXTURE0);
}

namespace {

// Signed distances of a draw's unit-cube corners from a plane: the least.
float LowestAbove(const glm::mat4& model, const glm::vec3& point, const glm::vec3& normal) {
    float lowest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 corner = model * glm::vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1.0f);
        lowest = std::min(lowest, glm::dot(glm::vec3(corner) - point, normal));
    }
    return lowest;
}

}  // namespace

// A flat, plain ground seen from above, whose near and far edges run level
// across the screen and whose sides lie beyond it, covers whole rows of
// pixels in one colour: clearing those rows to that colour gives the same
// pixels without shading a screen of fragments (on a software rasteriser,
// most of a frame). Only when nothing that tests depth reaches below it,
// since the cleared rows keep the far depth.
GlRenderer::GroundRows GlRenderer::groundRows(const FrameDrawList& frame, glm::ivec2 viewport) const {
    GroundRows out;
    const MeshDraw* ground = nullptr;
    for (const MeshDraw& m : frame.meshes) {
        if (m.shape == MeshShape::Plane && m.depthTest && !m.unlit && m.color.a >= 0.999f) {
            if (ground) return out;  // two grounds: leave them to the depth test
            ground = &m;
        }
    }
    if (!ground || !frame.worldLayers.empty() || !frame.lines.empty()) return out;
    const glm::vec3 point(ground->model[3]);
    const glm::vec3 normal = glm::normalize(glm::inverseTranspose(glm::mat3(ground->model)) * glm::vec3(0, 1, 0));
    if (!(glm::dot(frame.cameraPosition - point, normal) > 1e-3f)) return out;
    for (const MeshDraw& m : frame.meshes) {
        if (&m == ground || !m.depthTest || m.color.a <= 0.0f) continue;
        if (!(LowestAbove(m.model, point, normal) > 1e-4f)) return out;
    }
    // The corners on screen, in order around the quad: (-x +z), (+x +z), (+x -z), (-x -z).
    const glm::mat4 toClip = frame.projection * frame.view * ground->model;
    glm::vec2 at[4];
    const glm::vec2 local[4] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 clip = toClip * glm::vec4(local[i].x, 0.0f, local[i].y, 1.0f);
        if (!(clip.w > 1e-4f) || clip.z < -clip.w || clip.z > clip.w) return out;  // clipped by a depth plane
        at[i] = {(clip.x / clip.w * 0.5f + 0.5f) * float(viewport.x), (clip.y / clip.w * 0.5f + 0.5f) * float(viewport.y)};
    }
    // The rasteriser snaps edges to 1/256 pixel: level within that, and no
    // row's centre close enough to an edge to fall either way.
    constexpr float kSnap = 1.0f / 128.0f;
    auto rows = [&](int a, int b, int c, int d) -> bool {  // edges a-b and c-d level, b-c and d-a beside the screen
        if (std::fabs(at[a].y - at[b].y) > kSnap || std::fabs(at[c].y - at[d].y) > kSnap) return false;
        auto beside = [&](int p, int q) {
            return (at[p].x < 0.0f && at[q].x < 0.0f) || (at[p].x > float(viewport.x) && at[q].x > float(viewport.x));
        };
        if (!beside(b, c) || !beside(d, a)) return false;
        const float lo = std::min(at[a].y, at[c].y), hi = std::max(at[a].y, at[c].y);
        for (float edge : {lo, hi}) {
            const float offCentre = std::fabs(edge - 0.5f - std::round(edge - 0.5f));
            if (offCentre < kSnap) return false;
        }
        const int first = std::max(0, static_cast<int>(std::floor(lo - 0.5f)) + 1);
        const int last = std::min(viewport.y - 1, static_cast<int>(std::ceil(hi - 0.5f)) - 1);
        out.first = first;
        out.count = std::max(0, last - first + 1);
        return true;
    };
    if (!rows(0, 1, 2, 3) && !rows(1, 2, 3, 0)) return out;
    // The lit shader's colour, which is the same everywhere on a flat piece.
    const glm::vec3 light = -glm::normalize(frame.lightDirection);
    const float d = std::max(std::fabs(glm::dot(normal, light)), 0.0f);
    const float sky = 0.85f + 0.15f * normal.y;
    glm::vec3 lit = glm::vec3(frame.ambientColor) * sky + glm::vec3(frame.lightColor) * d * 0.7f;
    const auto& colors = engine::GlobalShaderValues::allColors();
    if (auto tint = colors.find("_GlobalTint"); tint != colors.end()) {
        lit *= glm::mix(glm::vec3(1.0f), glm::vec3(tint->second), std::clamp(tint->second.a, 0.0f, 1.0f));
    }
    out.color = glm::clamp(glm::vec3(ground->color) * lit, 0.0f, 1.0f);
    out.ground = ground;
    return out;
}

void GlRenderer::drawMeshes(const FrameDrawList& frame, glm::ivec2 viewport, const GroundRows& ground) {
    const glm::mat4 viewProjection = frame.projection * frame.view;
    // Pixels per world unit at distance 1 in front of the camera: the projection's y scale times half the viewport.
    const float pixelsAtUnitDepth = std::fabs(frame.projection[1][1]) * 0.5f * static_cast<float>(viewport.y);

    // Opaque first in list order, then see-through ones from far to near
    // without writing depth, so they blend over what is behind them.
    stats_.groundCleared = ground.ground != nullptr;
    std::vector<const MeshDraw*> opaque, blended;
    for (const auto& m : frame.meshes) {
        if (m.color.a <= 0.0f || &m == ground.ground) continue;
        (m.color.a < 0.999f ? blended : opaque).push_back(&m);
    }
    auto distance = [&](const MeshDraw* m) { return glm::length(glm::vec3(m->model[3]) - frame.cameraPosition); };
    std::stable_sort(blended.begin(), blended.end(),
                     [&](const MeshDraw* a, const MeshDraw* b) { return distance(a) > distance(b); });

    // The diameter on screen in pixels of a draw's bounding sphere.
    auto pixelsOf = [&](const MeshDraw& m) {
        const float scale = std::max({glm::length(glm::vec3(m.model[0])), glm::length(glm::vec3(m.model[1])),
                                      glm::length(glm::vec3(m.model[2]))});
        const float radius = 0.866f * scale;  // the unit cube's bounding sphere
        const float depth = (viewProjection * m.model[3]).w;
        if (depth <= radius) return std::numeric_limits<float>::infinity();  // around or behind the camera
        return 2.0f * radius * pixelsAtUnitDepth / depth;
    };

    // Batches: runs of draws with one mesh and one state, drawn as instances.
    // Opaque draws with the depth test may join an earlier batch of their mesh
    // (the depth buffer sorts them); a draw without it is a barrier, so what
    // it covers or shows through stays in list order. Blended draws keep
    // their far-to-near order and only merge with their direct neighbour.
    //
    // Solids are drawn with their back faces culled, which halves what the
    // rasteriser fills for them. Their triangles wind counter-clockwise seen
    // from outside; a mirroring view (the world is left-handed) or a mirrored
    // object turns that clockwise on screen, so such draws are batched apart.
    instances_.clear();
    batches_.clear();
    const bool viewMirrors = glm::determinant(glm::mat3(frame.view)) < 0.0f;
    openBatches_.fill(SIZE_MAX);
    auto add = [&](const MeshDraw& m, bool blend) {
        const float pixels = pixelsOf(m);
        const int level = detailBudget_ ? meshDetailForPixels(pixels) : kFullDetail;
        const std::size_t key = static_cast<std::size_t>(m.shape) * kMeshDetailLevels + static_cast<std::size_t>(level);
        const bool mirrored = (glm::determinant(glm::mat3(m.model)) < 0.0f) != viewMirrors;
        const std::size_t openKey = key * 2 + (mirrored ? 1 : 0);
        std::size_t target = SIZE_MAX;
        if (!blend && m.depthTest) {
            target = openBatches_[openKey];
        } else if (!batches_.empty()) {
            const Batch& last = batches_.back();
            if (last.key == key && last.blend == blend && last.depthTest == m.depthTest && last.mirrored == mirrored)
                target = batches_.size() - 1;
        }
        if (!blend && !m.depthTest) openBatches_.fill(SIZE_MAX);
        if (target == SIZE_MAX) {
            batches_.push_back({key, blend, m.depthTest, mirrored, 0.0f, {}});
            target = batches_.size() - 1;
            if (!blend && m.depthTest) openBatches_[openKey] = target;
        }
        Instance in;
        std::memcpy(in.model, &m.model[0][0], sizeof(in.model));
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(m.model));
        std::memcpy(in.normal, &normal[0][0], sizeof(in.normal));
        in.color[0] = m.color.r;
        in.color[1] = m.color.g;
        in.color[2] = m.color.b;
        in.color[3] = m.color.a;
        in.flags[0] = m.unlit ? 1.0f : 0.0f;
        in.flags[1] = isFlat(m.shape) ? 1.0f : 0.0f;
        batches_[target].instances.push_back(in);
        batches_[target].largest = std::max(batches_[target].largest, pixels);
    };
    for (const MeshDraw* m : opaque) add(*m, false);
    for (const MeshDraw* m : blended) add(*m, true);
    if (batches_.empty()) return;
    // Between barriers, opaque batches go small to large: the ground and other
    // big pieces come last, so the depth test throws away their hidden pixels
    // before shading (on a software rasteriser filling pixels is most of a frame).
    for (auto run = batches_.begin(); run != batches_.end();) {
        auto end = std::find_if(run, batches_.end(), [](const Batch& b) { return b.blend || !b.depthTest; });
        std::stable_sort(run, end, [](const Batch& a, const Batch& b) { return a.largest < b.largest; });
        run = end == batches_.end() ? end : end + 1;
    }

    std::vector<std::size_t> first(batches_.size());
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        first[i] = instances_.size();
        instances_.insert(instances_.end(), batches_[i].instances.begin(), batches_[i].instances.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);

    useProgram(lit_);
    lit_.set("uViewProjection", viewProjection);
    lit_.set("uLightDirection", glm::normalize(frame.lightDirection));
    lit_.set("uLightColor", glm::vec3(frame.lightColor));
    lit_.set("uAmbient", glm::vec3(frame.ambientColor));
    glDepthFunc(GL_LEQUAL);
    bool depthTest = true, depthWrite = true, culling = false, clockwise = false;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const Batch& b = batches_[i];
        if (b.depthTest != depthTest) {
            depthTest = b.depthTest;
            if (depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
        }
        if (b.blend == depthWrite) {
            // Opaque pieces neither blend nor read the colour buffer (a software
            // rasteriser pays for every read); see-through ones blend and leave depth alone.
            depthWrite = !b.blend;
            glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
            if (b.blend) glEnable(GL_BLEND); else glDisable(GL_BLEND);
        }
        // Flat marks are seen from both sides.
        const bool cull = !isFlat(static_cast<MeshShape>(b.key / kMeshDetailLevels));
        if (cull != culling) {
            culling = cull;
            if (culling) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
        }
        if (culling && b.mirrored != clockwise) {
            clockwise = b.mirrored;
            glFrontFace(clockwise ? GL_CW : GL_CCW);
        }
        const GpuMesh& gpu = meshes_[b.key / kMeshDetailLevels][b.key % kMeshDetailLevels];
        glBindVertexArray(gpu.vao);
        // The instance attributes start at this batch's first instance (ES 3.0 has no base instance).
        const std::size_t base = first[i] * sizeof(Instance);
        auto pointer = [&](GLuint index, GLint count, std::size_t offset) {
            glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + offset));
        };
        for (GLuint c = 0; c < 4; ++c) pointer(kInstanceFirstAttribute + c, 4, offsetof(Instance, model) + c * 16);
        for (GLuint c = 0; c < 3; ++c) pointer(kInstanceFirstAttribute + 4 + c, 3, offsetof(Instance, normal) + c * 12);
        pointer(kInstanceFirstAttribute + 7, 4, offsetof(Instance, color));
        pointer(kInstanceFirstAttribute + 8, 2, offsetof(Instance, flags));
        const auto count = static_cast<GLsizei>(b.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
        stats_.triangles += static_cast<long>(gpu.indexCount / 3) * count;
        stats_.meshDraws += count;
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void GlRenderer::drawLines(const FrameDrawList& frame) {
    lineVertices_.clear();
    for (const auto& line : frame.lines) {
        const std::size_t n = line.points.size();
        if (n < 2) continue;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const glm::vec3 a = line.points[i], b = line.points[i + 1];
            glm::vec3 dir = b - a;
            if (glm::length(dir) < 1e-6f) continue;
            glm::vec3 toCamera = frame.cameraPosition - (a + b) * 0.5f;
            glm::vec3 side = glm::cross(dir, toCamera);
            if (glm::length(side) < 1e-6f) side = glm::cross(dir, glm::vec3(0, 1, 0));
            if (glm::length(side) < 1e-6f) continue;
            side = glm::normalize(side);
            float ta = static_cast<float>(i) / static_cast<float>(n - 1);
            float tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            auto width = [&](float t) { return (line.startWidth + (line.endWidth - line.startWidth) * t) * 0.5f; };
            auto color = [&](float t) { return line.startColor + (line.endColor - line.startColor) * t; };
            const glm::vec3 p[4] = {a - side * width(ta), a + side * width(ta), b + side * width(tb), b - side * width(tb)};
            const engine::Color c[4] = {color(ta), color(ta), color(tb), color(tb)};
            for (int k : {0, 1, 2, 0, 2, 3}) {
                lineVertices_.push_back({p[k].x, p[k].y, p[k].z, c[k].r, c[k].g, c[k].b, c[k].a});
            }
        }
    }
    if (lineVertices_.empty()) return;
    useProgram(flat_);
    flat_.set("uViewProjection", frame.projection * frame.view);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(LineVertex)),
                 lineVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineVertices_.size()));
    stats_.triangles += static_cast<long>(lineVertices_.size() / 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

void GlRenderer::pushQuad(const UiQuad& q) {
    const glm::vec2 size = q.max - q.min;
    const float method = static_cast<float>(static_cast<int>(q.fill));
    const float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
    const float radius = std::min({q.cornerRadius, size.x * 0.5f, size.y * 0.5f});
    auto v = [&](float lx, float ly) {
        return UiVertex{q.min.x + size.x * lx, q.min.y + size.y * ly, 0.0f, 0.0f, q.color.r, q.color.g, q.color.b,
                        q.color.a, lx, ly, method, amount, static_cast<float>(q.fillOrigin), q.clockwise ? 1.0f : 0.0f,
                        size.x, size.y, std::max(radius, 0.0f)};
    };
    const UiVertex corners[4] = {v(0, 0), v(1, 0), v(1, 1), v(0, 1)};
    for (int k : {0, 1, 2, 0, 2, 3}) uiVertices_.push_back(corners[k]);
    if (q.fill != FillMethod::None) uiFilled_ = true;
    if (radius > 0.0f) uiRounded_ = true;
    ++stats_.uiQuads;
}

GLuint GlRenderer::atlasTexture(const FontAtlas& atlas, bool bold) {
    const std::size_t face = bold ? 1 : 0;
    const std::size_t index = FontSet::sizeIndex(atlas.pixelSize());
    GLuint& texture = fontTextures_[face][index];
    if (texture && fontTextureOwners_[face][index] == &atlas) return texture;
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    fontTextureOwners_[face][index] = &atlas;
    return texture;
}

void GlRenderer::flushUi(GLuint texture) {
    if (uiVertices_.empty()) return;
    const ShaderProgram& program =
        !uiSmallestThisFrame_ ? ui_
        : texture != whiteTexture_ ? uiText_
        : uiFilled_ ? ui_
        : uiRounded_ ? uiPlain_
                     : uiSquare_;
    uiFilled_ = uiRounded_ = false;
    if (&program != uiProgram_) {
        uiProgram_ = &program;
        useProgram(program);
        program.set("uToClip", uiLayer_->toClip);
        program.set("uTexture", 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices_.size()));
    stats_.triangles += static_cast<long>(uiVertices_.size() / 3);
    ++stats_.drawCalls;
    uiVertices_.clear();
}

void GlRenderer::drawLayer(const UiLayer& layer) {
    if (layer.items.empty()) return;
    uiLayer_ = &layer;
    uiProgram_ = nullptr;  // each layer sets its own projection
    uiFilled_ = uiRounded_ = false;
    setDepthCompare(layer.depthCompare);
    glDepthMask(GL_FALSE);
    // Items draw in order; consecutive ones sharing a texture go in one call.
    GLuint current = whiteTexture_;
    for (const UiItem& item : layer.items) {
        if (const auto* quad = std::get_if<UiQuad>(&item)) {
            if (current != whiteTexture_) {
                flushUi(current);
                current = whiteTexture_;
            }
            pushQuad(*quad);
            continue;
        }
        const auto& text = std::get<UiText>(item);
        const FontAtlas* atlas = fonts_.atlas(text.bold, text.fontSize * layer.pixelsPerUnit);
        if (!atlas) continue;
        GLuint texture = atlasTexture(*atlas, text.bold);
        if (texture != current) {
            flushUi(current);
            current = texture;
        }
        for (const GlyphQuad& g : atlas->layout(text)) {
            auto v = [&](float x, float y, float u, float vv) {
                return UiVertex{x, y, u, vv, g.color.r, g.color.g, g.color.b, g.color.a, 0, 0, -1, 0, 0, 0, 0, 0, 0};
            };
            const UiVertex corners[4] = {v(g.min.x, g.min.y, g.uvMin.x, g.uvMin.y), v(g.max.x, g.min.y, g.uvMax.x, g.uvMin.y),
                                         v(g.max.x, g.max.y, g.uvMax.x, g.uvMax.y), v(g.min.x, g.max.y, g.uvMin.x, g.uvMax.y)};
            for (int k : {0, 1, 2, 0, 2, 3}) uiVertices_.push_back(corners[k]);
            ++stats_.glyphs;
        }
    }
    flushUi(current);
    glDepthMask(GL_TRUE);
}

std::vector<std::uint8_t> GlRenderer::readPixels(glm::ivec2 size) const {
    const auto w = static_cast<std::size_t>(std::max(size.x, 0));
    const auto h = static_cast<std::size_t>(std::max(size.y, 0));
    std::vector<std::uint8_t> raw(w * h * 4);
    if (raw.empty()) return raw;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows start at the bottom.
    std::vector<std::uint8_t> out(raw.size());
    for (std::size_t y = 0; y < h; ++y) {
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w * 4), w * 4,
                    out.begin() + static_cast<std::ptrdiff_t>(y * w * 4));
    }
    return out;
}

bool GlRenderer::saveScreenshot(const std::string& path, glm::ivec2 size) const {
    std::vector<std::uint8_t> pixels = readPixels(size);
    // The window has no use for the alpha channel; store it opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (pixels.empty() || !stbi_write_png(path.c_str(), size.x, size.y, 4, pixels.data(), size.x * 4)) {
        engine::logError("[window] cannot write the screenshot " + path);
        return false;
    }
    engine::logInfo("[window] screenshot " + path + " (" + std::to_string(size.x) + "x" + std::to_string(size.y) + ")");
    return true;
}

}  // namespace frontend
