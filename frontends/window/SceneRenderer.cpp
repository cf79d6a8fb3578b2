/*
 * Gathers one frame's draw data by walking the persistent scene and then the loaded one, and
 * appends it to the lists of the FrameDrawList passed in; it clears none of them. build() sets the
 * view, projection and culling mask first, because the particles and canvases handled later depend
 * on them. Meshes, lines and particles are appended during the walk, while world-space canvases
 * are only noted and drawn after it, followed by the screen canvases. For a canvas, addGraphics()
 * walks the object tree and starts layers, then addCanvas() fills in the transform of the layers
 * that walk added. Registered shapes and the record of warnings already given outlive the frame.
 */
#include "frontends/window/SceneRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontends/window/TextLayout.h"
#include "engine/ui/UIHitTest.h"

namespace frontend {

namespace {

MeshShape shapeOfKind(engine::MeshKind kind) {
    switch (kind) {
        case engine::MeshKind::Box: return MeshShape::Box;
        case engine::MeshKind::RoundedBox: return MeshShape::RoundedBox;
        case engine::MeshKind::Sphere: return MeshShape::Sphere;
        case engine::MeshKind::Cylinder: return MeshShape::Cylinder;
        case engine::MeshKind::Plane: return MeshShape::Plane;
        // A box stands in for a Custom mesh whose shape id matched neither a registered view nor a
        // shape name; addMesh tries both before coming here.
        case engine::MeshKind::Custom: return MeshShape::Box;
    }
    return MeshShape::Box;
}

// Shape names match whatever the case ("star", "Star").
std::optional<MeshShape> namedShape(std::string_view id) {
    // An empty id means no shape was asked for, so the renderer's mesh kind decides.
    if (id.empty()) return std::nullopt;
    for (std::size_t i = 0; i < kMeshShapeCount; ++i) {
        std::string_view name = meshShapeName(static_cast<MeshShape>(i));
        // The sizes must be compared first: std::equal reads as many characters from id as name
        // has, and would run past the end of a shorter id.
        if (name.size() == id.size() &&
            std::equal(name.begin(), name.end(), id.begin(), [](char a, char b) {
                // tolower is undefined for negative values other than EOF, which a plain char can
                // hold for non-ASCII text, hence the casts.
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            return static_cast<MeshShape>(i);
        }
    }
    return std::nullopt;
}

// Tests the object only. Whether a component is enabled or being destroyed is checked separately
// where components are walked.
bool isDrawn(const engine::Object& o) { return !o.isDestroying() && o.activeInHierarchy(); }

engine::Color materialColor(const engine::Renderer& r) {
    return r.sharedMaterial() ? r.sharedMaterial()->color() : engine::Color(1.0f);
}

HAlign hAlign(engine::Text::Alignment a) {
    switch (a) {
        case engine::Text::Alignment::TopLeft: case engine::Text::Alignment::Left: case engine::Text::Alignment::BottomLeft:
            return HAlign::Left;
        case engine::Text::Alignment::TopRight: case engine::Text::Alignment::Right: case engine::Text::Alignment::BottomRight:
            return HAlign::Right;
        // Alignments not listed above fall in the middle column; vAlign treats the middle row the
        // same way.
        default:
            return HAlign::Center;
    }
}

VAlign vAlign(engine::Text::Alignment a) {
    switch (a) {
        case engine::Text::Alignment::TopLeft: case engine::Text::Alignment::Top: case engine::Text::Alignment::TopRight:
            return VAlign::Top;
        case engine::Text::Alignment::BottomLeft: case engine::Text::Alignment::Bottom: case engine::Text::Alignment::BottomRight:
            return VAlign::Bottom;
        default:
            return VAlign::Middle;
    }
}

bool containsNoCase(std::string_view text, std::string_view word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// A camera-facing flat shape: the shape's x-z plane turned to the camera.
glm::mat4 facing(const glm::vec3& position, const glm::quat& cameraRotation, float size, float spinDegrees) {
    // The spin turns about the camera's own z axis, the viewing direction. It stands on the right
    // of the product so that it applies before the camera rotation and the shape stays flat to the
    // view.
    const glm::quat spin = glm::angleAxis(glm::radians(spinDegrees), glm::vec3(0, 0, 1));
    const glm::quat r = cameraRotation * spin;
    const glm::vec3 right = r * glm::vec3(1, 0, 0);
    const glm::vec3 up = r * glm::vec3(0, 1, 0);
    // The camera looks along its +z, so -z points back at the viewer. The spin can be left out
    // here because it does not move this axis.
    const glm::vec3 towardCamera = cameraRotation * glm::vec3(0, 0, -1);
    glm::mat4 m(1.0f);
    // The columns say where the shape's axes go: x to the right, y (the flat shape's normal)
    // toward the camera, z up. Right cross towardCamera gives up, so the matrix rotates without
    // mirroring.
    m[0] = glm::vec4(right * size, 0.0f);
    m[1] = glm::vec4(towardCamera * size, 0.0f);
    m[2] = glm::vec4(up * size, 0.0f);
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

// Eight copies in the rim colour around where the text goes.
void addOutline(const UiText& t, const engine::Color& rim, UiLayer& layer) {
    UiText copy = t;
    copy.text = stripMarkup(t.text);
    copy.color = rim;
    // Scaling by the text's alpha makes the outline fade with it: a rim alpha of 0.8 on text at
    // 0.5 gives 0.4.
    copy.color.a *= t.color.a;
    // The rim is 7% of the font size but at least one canvas unit: size 30 gives 2.1, while size
    // 10 would give 0.7 and is raised to 1.
    const float w = std::max(1.0f, t.fontSize * 0.07f);
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees, in radians, so eight copies close the circle. With w = 2, copy 0
        // moves by (2, 0) and copy 1 by about (1.41, 1.41).
        const float a = 0.785398f * float(i);
        const glm::vec2 offset(std::cos(a) * w, std::sin(a) * w);
        UiText shifted = copy;
        shifted.min += offset;
        shifted.max += offset;
        layer.items.push_back(std::move(shifted));
    }
}

// The comparison a graphic's material asks for, or the canvas's own.
engine::CompareFunction depthCompareOf(const engine::Graphic& graphic, engine::CompareFunction canvasCompare) {
    if (!graphic.material()) return canvasCompare;
    const int mode = graphic.material()->getInt(engine::kDepthTestModeProperty, 0);
    // Only numbers from Never to Always are cast to the enum; anything else keeps the canvas's
    // comparison. The default of 0 for an unset property goes through this same test.
    if (mode < static_cast<int>(engine::CompareFunction::Never) || mode > static_cast<int>(engine::CompareFunction::Always)) {
        return canvasCompare;
    }
    return static_cast<engine::CompareFunction>(mode);
}

}  // namespace

// Registering an id again replaces its builder. The id is matched exactly, including case, and one
// registered under the empty string is not used, since addMesh requires a non-empty id.
void SceneRenderer::registerShape(std::string shapeId, ShapeBuilder builder) {
    shapes_[std::move(shapeId)] = std::move(builder);
}

// Picks the view in a fixed order: a registered builder, then a built-in shape named by the shape
// id, then the mesh kind. A registered id therefore wins over a built-in shape of the same name,
// whatever the renderer's mesh kind.
void SceneRenderer::addMesh(const engine::MeshRenderer& r, FrameDrawList& out) {
    const glm::mat4& model = r.transform().localToWorld();
    const engine::Color color = materialColor(r);
    if (auto it = shapes_.find(r.shapeId()); it != shapes_.end() && !r.shapeId().empty()) {
        // The builder appends straight to the frame's mesh list and may add any number of draws.
        // The unlit setting below is not applied to them; a builder that wants it must read the
        // material from r itself.
        it->second(r, model, color, out.meshes);
        return;
    }
    MeshDraw draw;
    draw.model = model;
    draw.color = color;
    draw.unlit = r.sharedMaterial() && r.sharedMaterial()->getInt(kUnlitProperty, 0) == 1;
    if (auto named = namedShape(r.shapeId())) {
        draw.shape = *named;
    } else {
        draw.shape = shapeOfKind(r.mesh());
        // insert().second is true only the first time an id is seen, so the warning appears once
        // per id for this renderer's lifetime instead of every frame. The kind is tested first, so
        // other kinds leave no entry.
        if (r.mesh() == engine::MeshKind::Custom && warned_.insert(r.shapeId()).second) {
            engine::logWarning("[window] no view for shape id \"" + r.shapeId() + "\" on " + r.object().name() +
                               "; drawn as a box");
        }
    }
    out.meshes.push_back(draw);
}

// Adds the graphics of one object and then those of its children, so children come later in the
// draw order than their parent. `first` is the layer count before this canvas began and is passed
// down unchanged, which lets a child continue the parent's last layer.
void SceneRenderer::addGraphics(const engine::Object& object, glm::vec2 screenSize,
                                engine::CompareFunction canvasCompare, engine::LayerMask mask,
                                std::size_t first, std::vector<UiLayer>& layers) {
    // Returning here drops the whole subtree. An object that is merely culled by its layer, or has
    // no RectTransform, adds nothing itself but its children are still visited.
    if (!isDrawn(object)) return;
    const auto* rt = object.getComponent<engine::RectTransform>();
    const bool culled = !(mask & engine::layerBit(object.layer()));
    for (const auto& c : object.components()) {
        if (!rt || culled || c->isDestroying() || !c->isActiveAndEnabled()) continue;
        const auto* graphic = dynamic_cast<const engine::Graphic*>(c.get());
        if (!graphic) continue;
        const engine::Color color = graphic->drawColor();
        // Skipping invisible graphics before the layer choice keeps them from splitting a run of
        // graphics that share a comparison.
        if (color.a <= 0.0f) continue;
        const engine::CompareFunction compare = depthCompareOf(*graphic, canvasCompare);
        // Layers before `first` belong to other canvases (another placement).
        if (layers.size() == first || layers.back().depthCompare != compare) {
            // Only the last layer is a candidate, because joining an earlier one would change the
            // drawing order. Comparisons A, A, B, A give three layers, not two.
            layers.emplace_back();
            layers.back().depthCompare = compare;
        }
        // The reference is taken after emplace_back, which may move the layers. It stays valid for
        // the rest of this pass, which adds items but no layers.
        UiLayer& layer = layers.back();
        const engine::Rect rect = rt->canvasRect(screenSize);
        if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
            UiQuad q;
            q.min = rect.min;
            q.max = rect.max();
            q.color = color;
            if (image->type() == engine::Image::Type::Filled) {
                const bool vertical = image->fillMethod() == engine::Image::FillMethod::Vertical;
                q.fill = vertical ? FillMethod::Vertical : FillMethod::Horizontal;
                q.fillAmount = image->fillAmount();
            }
            // Plain shapes by sprite name; any other sprite draws as its rectangle.
            if (containsNoCase(image->sprite(), "circle") || containsNoCase(image->sprite(), "disc")) {
                // Half the shorter side rounds the ends fully: a 20 by 20 rectangle becomes a
                // circle, and 40 by 20 gets a radius of 10. The "round" case below would give it
                // 4.
                q.cornerRadius = std::min(rect.size.x, rect.size.y) * 0.5f;
            } else if (containsNoCase(image->sprite(), "round")) {
                q.cornerRadius = std::min(rect.size.x, rect.size.y) * 0.2f;
            }
            layer.items.push_back(q);
        } else if (const auto* text = dynamic_cast<const engine::Text*>(graphic)) {
            if (text->text().empty()) continue;
            UiText t;
            t.text = text->text();
            t.min = rect.min;
            t.max = rect.max();
            // The font size is in the object's own units, so it takes the vertical layout scale:
            // size 24 at scale 0.5 becomes 12.
            t.fontSize = text->fontSize() * rt->layout(screenSize).frame.scale.y;
            t.bold = containsNoCase(text->font(), "bold");
            t.color = color;
            t.hAlign = hAlign(text->alignment());
            t.vAlign = vAlign(text->alignment());
            // Items are drawn in list order, so shadow, outline and text must be pushed in that
            // order for the text to end up on top.
            if (text->shadow()) {
                UiText under = t;
                under.text = stripMarkup(t.text);
                under.color = engine::Color(0.0f, 0.0f, 0.0f, 0.45f * color.a);
                // One value fills both axes. Canvas y grows downward, so the shadow falls to the
                // lower right, by 2 units at font size 40.
                const glm::vec2 offset(t.fontSize * 0.05f);
                under.min += offset;
                under.max += offset;
                layer.items.push_back(std::move(under));
            }
            if (text->outline().a > 0.0f) addOutline(t, text->outline(), layer);
            layer.items.push_back(t);
        }
    }
    for (const engine::Transform* child : object.transform().children()) {
        // A nested canvas draws as a canvas of its own.
        if (child->object().getComponent<engine::Canvas>()) continue;
        addGraphics(child->object(), screenSize, canvasCompare, mask, first, layers);
    }
}

void SceneRenderer::addCanvas(const engine::Canvas& canvas, glm::vec2 screenSize, float pixelRatio,
                              const FrameDrawList& frame, std::vector<UiLayer>& layers) {
    // Remembers where this canvas's layers start, since the list may already hold other canvases.
    // The loops below must touch only layers from here on.
    const std::size_t first = layers.size();
    if (canvas.renderMode() == engine::Canvas::RenderMode::ScreenSpace) {
        addGraphics(canvas.object(), screenSize, engine::CompareFunction::Always, engine::kAllLayers, first, layers);
        const float scale = canvas.scaleFactor(screenSize);
        // Canvas units are scaled to screen units first, then mapped with the origin at the top
        // left and y down. On a screen 800 wide with scale 2, canvas x = 400 lands on the right
        // edge.
        const glm::mat4 toClip = glm::ortho(0.0f, screenSize.x, screenSize.y, 0.0f, -1.0f, 1.0f) *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(scale, scale, 1.0f));
        for (std::size_t i = first; i < layers.size(); ++i) {
            layers[i].toClip = toClip;
            layers[i].pixelsPerUnit = scale * pixelRatio;
            // Overrides any comparison a material asked for. Such materials can still split the
            // canvas into several layers, but all of them ignore depth.
            layers[i].depthCompare = engine::CompareFunction::Always;
        }
        return;
    }
    // The canvas object's own layer decides for the whole canvas: if it is masked out, children on
    // visible layers are not drawn either. Otherwise addGraphics tests each object again.
    if (!(cullingMask_ & engine::layerBit(canvas.object().layer()))) return;
    addGraphics(canvas.object(), screenSize, engine::CompareFunction::LessEqual, cullingMask_, first, layers);
    // Canvas units lie on the canvas object's x-y plane with y flipped.
    const glm::mat4 toWorld = canvas.transform().localToWorld() * glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1));
    // Reads the frame's view and projection, so build() must have set them before any world-space
    // canvas is added.
    const glm::mat4 toClip = frame.projection * frame.view * toWorld;
    // Pixels per canvas unit at the canvas's origin, for the font size choice.
    float pixelsPerUnit = 1.0f;
    const glm::vec4 a = toClip * glm::vec4(0, 0, 0, 1);
    const glm::vec4 b = toClip * glm::vec4(0, 1, 0, 1);
    // A point at or behind the camera plane has no usable projection, so the division is skipped
    // and pixelsPerUnit stays at 1.
    if (a.w > 1e-4f && b.w > 1e-4f) {
        // Clip space is 2 units high, hence the half. A difference of 0.01 on a screen 1000 high
        // at pixel ratio 2 gives 0.01 * 0.5 * 1000 * 2 = 10 pixels per unit.
        const float dy = std::fabs(a.y / a.w - b.y / b.w) * 0.5f * screenSize.y * pixelRatio;
        // The floor keeps the result above zero when the canvas is seen edge-on and the two points
        // coincide.
        pixelsPerUnit = std::max(dy, 0.01f);
    }
    for (std::size_t i = first; i < layers.size(); ++i) {
        layers[i].toClip = toClip;
        layers[i].pixelsPerUnit = pixelsPerUnit;
    }
}

void SceneRenderer::build(engine::Engine& engine, glm::vec2 screenSize, float pixelRatio, FrameDrawList& out) {
    const engine::Camera* camera = engine::Camera::main();
    glm::quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (camera) {
        out.view = camera->viewMatrix();
        out.projection = camera->projectionMatrix(screenSize);
        out.cameraPosition = camera->transform().position();
        cameraRotation = camera->transform().rotation();
    } else {
        // No camera: look at the origin from behind and above, so something shows.
        out.cameraPosition = {0.0f, 8.0f, -8.0f};
        // lookRotation aims +z at the origin, while the projection below expects the view to look
        // down -z, so z is flipped after the inverse.
        out.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
                   glm::inverse(glm::translate(glm::mat4(1.0f), out.cameraPosition) *
                                glm::mat4_cast(engine::lookRotation(-out.cameraPosition)));
        out.projection = glm::perspective(glm::radians(60.0f), screenSize.x / screenSize.y, 0.3f, 1000.0f);
        cameraRotation = engine::lookRotation(-out.cameraPosition);
    }
    out.cameraRotation = cameraRotation;
    // Set before the walk because addCanvas and the checks below read it. Without a camera no
    // layer is masked out.
    cullingMask_ = camera ? camera->cullingMask() : engine::kAllLayers;

    std::vector<const engine::Canvas*> worldCanvases;
    for (engine::Scene* scene : {&engine.persistentScene(), &engine.scene()}) {
        for (const engine::Object* o : scene->objects()) {
            if (!isDrawn(*o)) continue;
            const bool culled = !(cullingMask_ & engine::layerBit(o->layer()));
            for (const auto& c : o->components()) {
                if (c->isDestroying() || !c->isActiveAndEnabled()) continue;
                const engine::Component* comp = c.get();
                // Canvases pass even when culled because addCanvas makes the layer test for
                // world-space ones itself.
                if (culled && !dynamic_cast<const engine::Canvas*>(comp)) continue;
                if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(comp)) {
                    addMesh(*mesh, out);
                } else if (const auto* line = dynamic_cast<const engine::LineRenderer*>(comp)) {
                    LineDraw d;
                    const glm::mat4& m = line->transform().localToWorld();
                    for (const glm::vec3& p : line->points()) {
                        // The w of 1 makes the object's translation apply to local points;
                        // world-space points are taken as they are.
                        d.points.push_back(line->useWorldSpace() ? p : glm::vec3(m * glm::vec4(p, 1.0f)));
                    }
                    d.startWidth = d.endWidth = line->width();
                    d.startColor = d.endColor = line->color() * materialColor(*line);
                    out.lines.push_back(std::move(d));
                } else if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(comp)) {
                    const auto& settings = particles->settings();
                    const bool local = settings.space == engine::ParticleSystem::Space::Local;
                    const glm::mat4& m = particles->transform().localToWorld();
                    // Particles are scaled by a single number, so the x scale stands for all axes.
                    // World-space particles ignore the object's scale.
                    const float scale = local ? particles->transform().lossyScale().x : 1.0f;
                    MeshShape shape = MeshShape::Disc;
                    if (settings.kind == engine::ParticleSystem::Kind::Sparkle) shape = MeshShape::Star;
                    if (settings.kind == engine::ParticleSystem::Kind::Confetti) shape = MeshShape::Square;
                    for (const auto& p : particles->particles()) {
                        if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
                        const glm::vec3 at = local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
                        MeshDraw d;
                        d.shape = shape;
                        d.model = facing(at, cameraRotation, p.size * scale, p.spin);
                        // The squash multiplies on the right, so it acts along the chip's own z
                        // axis before it is turned to the camera. A spin of 0 gives factor 1, 45
                        // degrees gives 0.35, and 90 degrees gives 1 again.
                        if (shape == MeshShape::Square) {
                            // Chips tumble: squash across by their spin so they flutter.
                            d.model = d.model * glm::scale(glm::mat4(1.0f),
                                                           glm::vec3(1.0f, 1.0f, 0.35f + 0.65f * std::fabs(std::cos(glm::radians(p.spin * 2.0f)))));
                        }
                        d.color = p.color;
                        d.unlit = true;
                        out.meshes.push_back(d);
                    }
                } else if (const auto* canvas = dynamic_cast<const engine::Canvas*>(comp)) {
                    // Screen-space canvases are passed over here because screenCanvases() supplies
                    // them below; noting them too would draw them twice.
                    if (canvas->renderMode() == engine::Canvas::RenderMode::WorldSpace) worldCanvases.push_back(canvas);
                }
            }
        }
    }
    // `out` is passed both as the frame to read and as the owner of the list to extend. That works
    // because addCanvas reads only the view and projection through it.
    for (const engine::Canvas* c : worldCanvases) addCanvas(*c, screenSize, pixelRatio, out, out.worldLayers);
    // The same order the hit test uses, so what is drawn on top takes the click.
    for (const engine::Canvas* c : engine::UIHitTest::screenCanvases({&engine.persistentScene(), &engine.scene()})) {
        addCanvas(*c, screenSize, pixelRatio, out, out.screenLayers);
    }
}

}  // namespace frontend
