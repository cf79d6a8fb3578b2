/*
 * Checks how engine objects become a frame draw list and then pixels. Each test starts from a
 * SmallScene and calls SceneRenderer::build on its engine. The first test also renders the list in
 * the shared offscreen GL window and reads the frame back, while the others look only at the
 * list's meshes, world layers and screen layers. The size held by engine::Screen is global, so the
 * test that changes it through draw resets it at the end.
 */
#if HARVEST_HAS_WINDOW

#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "frontends/window/SceneRenderer.h"
#include "ui/UIBillboard.h"

namespace {

using frontend::FrameDrawList;
using frontend::SceneRenderer;
using windowtest::OffscreenGl;

// A few boxes in front of a camera and a label on a screen canvas.
struct SmallScene {
    // The raw pointers below come from references handed out by this engine's scene, so they are
    // for use only while this engine lives.
    engine::Engine engine;
    engine::Camera* camera = nullptr;
    // The materials are kept here as well as given to the renderers, so a test can recolour one
    // after the boxes already use it.
    std::shared_ptr<engine::Material> red = std::make_shared<engine::Material>("Red", engine::Color(1, 0, 0, 1));
    std::shared_ptr<engine::Material> blue = std::make_shared<engine::Material>("Blue", engine::Color(0, 0, 1, 1));
    std::vector<engine::Object*> boxes;
    engine::Text* label = nullptr;
    engine::CanvasGroup* group = nullptr;

    SmallScene() {
        auto& cam = engine.scene().createObject("Main Camera");
        cam.setTag("MainCamera");
        // Six up and six back gives a view pitched down by 45 degrees. Looking towards +z also
        // puts the world's +x on the right of the screen, which the tests check.
        cam.transform().setPosition({0, 6, -6});
        cam.transform().lookAt({0, 0, 0});
        camera = &cam.addComponent<engine::Camera>();
        // Boxes 0 and 1 stand left and right at the same depth; box 2 is in the middle and farther
        // from the camera, so none covers the top of another.
        const glm::vec3 at[] = {{-1.5f, 0, 0}, {1.5f, 0, 0}, {0, 0, 1.5f}};
        for (int i = 0; i < 3; ++i) {
            auto& o = engine.scene().createObject("Box" + std::to_string(i));
            o.transform().setPosition(at[i]);
            auto& r = o.addComponent<engine::MeshRenderer>();
            r.setMesh(engine::MeshKind::Box);
            r.setSharedMaterial(i == 1 ? blue : red);  // boxes 0 and 2 share red
            boxes.push_back(&o);
        }
        auto& canvas = engine.scene().createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        group = &canvas.addComponent<engine::CanvasGroup>();
        auto& textObject = engine.scene().createObject("Label", &canvas);
        auto& rt = textObject.addComponent<engine::RectTransform>();
        // Anchor and pivot are both 0.5 in x with no x offset, so the 500 wide label is centred:
        // on a canvas 720 wide it spans 110 to 610.
        rt.setAnchor({0.5f, 0.0f});
        rt.setPivot({0.5f, 0.0f});
        rt.setAnchoredPosition({0, 60});
        rt.setSizeDelta({500, 120});
        label = &textObject.addComponent<engine::Text>();
        label->setText("LEVEL 3");
        label->setFontSize(72);
    }
};

// Keeps the list with the pixels it produced, so a test can check both what was asked for and what
// appeared.
struct Drawn {
    FrameDrawList list;
    windowtest::Frame frame;
};

// Builds and renders one frame at the window's drawable size and reads it back. It leaves
// engine::Screen at that size on purpose: the caller still needs it to turn world positions and
// rectangles into pixels of this frame, and must reset it afterwards.
Drawn draw(SmallScene& s, SceneRenderer& renderer) {
    auto& gl = OffscreenGl::get();
    const glm::ivec2 size = gl.window->drawableSize();
    engine::Screen::setSize(size);
    Drawn d;
    // On black, with only red, blue or green boxes, the label is the one white thing in the frame.
    // The share checks for white count on that.
    d.list.clearColor = {0, 0, 0, 1};
    d.list.ambientColor = {1, 1, 1, 1};  // boxes show their material colour unchanged on top
    d.list.lightColor = {0, 0, 0, 1};
    renderer.build(s.engine, glm::vec2(size), 1.0f, d.list);
    gl.renderer->render(d.list, size);
    d.frame = {size, gl.renderer->readPixels(size)};
    return d;
}

TEST(SceneRenderer, DrawsBoxesWhereTheCameraSeesThemAndTheLabelInItsRect) {
    auto& gl = OffscreenGl::get();
    ASSERT_TRUE(gl.ok());
    SmallScene s;
    s.engine.step(0.02f);
    SceneRenderer renderer;
    Drawn d = draw(s, renderer);
    ASSERT_EQ(d.list.meshes.size(), 3u);

    // Samples the middle of a box's top face: 0.5 is half the height of a unit box. The lambda
    // holds d by reference, so after d is assigned again it reads the new frame.
    auto colourAt = [&](const engine::Object& o) {
        const glm::vec3 p = s.camera->worldToScreen(o.transform().position() + glm::vec3(0, 0.5f, 0));
        return d.frame.at(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The lit top face keeps the hue: red, blue, red (shared material).
    for (int i : {0, 2}) {
        auto c = colourAt(*s.boxes[static_cast<std::size_t>(i)]);
        // Channels run to 255. The wide gap between 200 and 30 allows for rounding but still tells
        // one material from the other.
        EXPECT_GT(c.r, 200) << i;
        EXPECT_LT(c.g + c.b, 30) << i;
    }
    auto blue = colourAt(*s.boxes[1]);
    EXPECT_GT(blue.b, 200);
    EXPECT_LT(blue.r + blue.g, 30);
    // The world's +x is the screen's right.
    EXPECT_LT(s.camera->worldToScreen(s.boxes[0]->transform().position()).x, 360.0f);

    const engine::Rect rect = s.label->object().getComponent<engine::RectTransform>()->screenRect();
    const auto lo = glm::ivec2(rect.min), hi = glm::ivec2(rect.max());
    // Glyphs cover only part of their box, so a small share of near-white pixels is enough to
    // prove that text was drawn. The tolerance of 40 also takes in softened glyph edges.
    EXPECT_GT(d.frame.share(lo.x, lo.y, hi.x, hi.y, {255, 255, 255, 255}, 40), 0.04);
    // The strip spans the full 720 pixel width and stops two pixels short of the box, so any white
    // in it would be text drawn outside its rectangle.
    EXPECT_EQ(d.frame.share(0, 0, 720, lo.y - 2, {255, 255, 255, 255}, 40), 0.0);

    // Recolouring the shared material shows on both boxes; a hidden box and a
    // transparent group leave the frame.
    s.red->setColor({0, 1, 0, 1});
    s.boxes[1]->setActive(false);
    s.group->setAlpha(0.0f);
    // No engine step runs between the changes and this draw, so the new colour, the hidden box and
    // the alpha must all be picked up by build itself.
    d = draw(s, renderer);
    ASSERT_EQ(d.list.meshes.size(), 2u);
    for (int i : {0, 2}) {
        auto c = colourAt(*s.boxes[static_cast<std::size_t>(i)]);
        EXPECT_GT(c.g, 200) << i;
        EXPECT_LT(c.r + c.b, 30) << i;
    }
    EXPECT_EQ(d.frame.share(lo.x, lo.y, hi.x, hi.y, {255, 255, 255, 255}, 40), 0.0);
    // Later tests in the same process would otherwise inherit this window's size.
    engine::Screen::reset();
}

// A label standing in the scene reads the same from the steep board camera
// as head-on: canvas x goes to the screen's right, canvas y down, unshortened.
TEST(SceneRenderer, LabelsThatFaceTheCameraAreNotForeshortened) {
    SmallScene s;
    auto& labelRoot = s.engine.scene().createObject("Points");
    labelRoot.transform().setPosition({0, 1, 0});
    // At this scale 100 canvas units make one world unit, so the 160 x 80 canvas is 1.6 x 0.8 in
    // the world.
    labelRoot.transform().setLocalScale(glm::vec3(0.01f));
    auto& canvas = labelRoot.addComponent<engine::Canvas>();
    canvas.setRenderMode(engine::Canvas::RenderMode::WorldSpace);
    labelRoot.addComponent<engine::RectTransform>().setSizeDelta({160, 80});
    labelRoot.addComponent<engine::Text>().setText("+2");
    s.engine.step(0.02f);

    // Returns the screen vectors, in pixels, of 50 canvas units along x and 50 along y. Each call
    // uses a fresh renderer and list, so the two measurements share nothing but the scene.
    auto axesOnScreen = [&] {
        FrameDrawList list;
        SceneRenderer().build(s.engine, {720, 1280}, 1.0f, list);
        EXPECT_EQ(list.worldLayers.size(), 1u);
        // EXPECT does not stop the lambda, so the identity matrix stands in when there is no layer
        // to index.
        const glm::mat4 m = list.worldLayers.empty() ? glm::mat4(1.0f) : list.worldLayers[0].toClip;
        auto screen = [&](glm::vec2 p) {
            const glm::vec4 c = m * glm::vec4(p, 0, 1);
            // Dividing by w gives -1 to 1, and 360 and 640 are half of 720 x 1280. The offset to
            // the screen's centre is left out because only differences of points are used: clip
            // (0.5, 0.5) becomes (180, -320).
            return glm::vec2(c.x / c.w * 360.0f, -c.y / c.w * 640.0f);  // pixels, y down
        };
        return std::pair{screen({50, 0}) - screen({0, 0}), screen({0, 50}) - screen({0, 0})};
    };
    // Upright in the world, the camera 45 degrees above sees it shortened.
    auto [x0, y0] = axesOnScreen();
    // Seen from 45 degrees, an upright length shrinks to about cos 45 = 0.71 of itself; 0.8 leaves
    // room for perspective.
    EXPECT_LT(glm::length(y0), 0.8f * glm::length(x0));

    labelRoot.transform().setEulerAngles({0, 70, 0});  // its own turn no longer matters
    labelRoot.addComponent<UIBillboard>();
    // The step lets the billboard turn the label before the list is built again.
    s.engine.step(0.02f);
    auto [x1, y1] = axesOnScreen();
    EXPECT_NEAR(glm::length(y1), glm::length(x1), 0.02f * glm::length(x1));
    // Equal lengths alone would also pass for a mirrored or upside-down label. These checks pin x
    // to the right and y downwards, each within 2 percent of straight.
    EXPECT_GT(x1.x, 0.0f);
    EXPECT_NEAR(x1.y, 0.0f, 0.02f * glm::length(x1));
    EXPECT_GT(y1.y, 0.0f);
    EXPECT_NEAR(y1.x, 0.0f, 0.02f * glm::length(x1));
}

// A world canvas whose graphics ask for different depth tests splits into
// runs, in order; screen canvases always pass. The camera's culling mask
// leaves out renderers and world graphics on masked layers.
TEST(SceneRenderer, DepthModesSplitWorldLayersAndCullingMasksHideLayers) {
    SmallScene s;
    auto& panel = s.engine.scene().createObject("Panel");
    panel.transform().setLocalScale(glm::vec3(0.01f));
    panel.addComponent<engine::Canvas>().setRenderMode(engine::Canvas::RenderMode::WorldSpace);
    panel.addComponent<engine::RectTransform>().setSizeDelta({100, 100});
    auto overlay = std::make_shared<engine::Material>("Overlay");
    // Only this material asks for a different depth test; texts without it are expected to use
    // LessEqual.
    overlay->setInt(engine::kDepthTestModeProperty, static_cast<int>(engine::CompareFunction::Greater));
    std::vector<engine::Text*> texts;
    for (int i = 0; i < 3; ++i) {
        auto& o = s.engine.scene().createObject("T" + std::to_string(i), &panel);
        o.addComponent<engine::RectTransform>().setSizeDelta({50, 50});
        texts.push_back(&o.addComponent<engine::Text>());
        texts.back()->setText("x");
    }
    // With the odd one in the middle the panel needs three runs: T0, T1, T2. Joining T0 and T2
    // would be shorter but would change the drawing order.
    texts[1]->setMaterial(overlay);
    // A second panel elsewhere never joins the first one's layers.
    auto& other = s.engine.scene().createObject("Other");
    other.transform().setPosition({2, 0, 0});
    other.transform().setLocalScale(glm::vec3(0.01f));
    other.addComponent<engine::Canvas>().setRenderMode(engine::Canvas::RenderMode::WorldSpace);
    other.addComponent<engine::RectTransform>().setSizeDelta({100, 100});
    other.addComponent<engine::Text>().setText("y");
    s.engine.step(0.02f);

    FrameDrawList list;
    SceneRenderer renderer;
    renderer.build(s.engine, {720, 1280}, 1.0f, list);
    // Three runs from Panel and one from Other make four.
    ASSERT_EQ(list.worldLayers.size(), 4u);
    EXPECT_EQ(list.worldLayers[0].depthCompare, engine::CompareFunction::LessEqual);
    EXPECT_EQ(list.worldLayers[1].depthCompare, engine::CompareFunction::Greater);
    EXPECT_EQ(list.worldLayers[2].depthCompare, engine::CompareFunction::LessEqual);
    EXPECT_EQ(list.worldLayers[3].depthCompare, engine::CompareFunction::LessEqual);
    // Layers 2 and 3 ask for the same depth test, so only their transforms show that the two
    // canvases were kept apart.
    EXPECT_NE(list.worldLayers[2].toClip, list.worldLayers[3].toClip);
    ASSERT_EQ(list.screenLayers.size(), 1u);
    EXPECT_EQ(list.screenLayers[0].depthCompare, engine::CompareFunction::Always);
    EXPECT_EQ(list.meshes.size(), 3u);

    constexpr int kHidden = 9;
    s.boxes[1]->setLayer(kHidden);
    texts[2]->object().setLayer(kHidden);
    s.camera->setCullingMask(engine::kAllLayers & ~engine::layerBit(kHidden));
    // Starts from an empty list so the counts below belong to this build alone.
    list = {};
    renderer.build(s.engine, {720, 1280}, 1.0f, list);
    EXPECT_EQ(list.meshes.size(), 2u);
    // T2 takes its run with it, which leaves T0 and T1 from Panel and the one from Other.
    EXPECT_EQ(list.worldLayers.size(), 3u);
    EXPECT_EQ(list.screenLayers.size(), 1u);  // the screen canvas is on Default, and screens are never culled
    // The mask is now turned round: layer 9 is visible again and Default is not.
    s.camera->setCullingMask(engine::kAllLayers & ~engine::layerBit(engine::Layers::Default));
    list = {};
    renderer.build(s.engine, {720, 1280}, 1.0f, list);
    EXPECT_EQ(list.meshes.size(), 1u);  // the box on layer 9 is the one left
    EXPECT_TRUE(list.worldLayers.empty());  // the panel itself is on Default
    EXPECT_EQ(list.screenLayers.size(), 1u);
}

// Covers the three ways a shape id is resolved: a built-in name such as "star", a view registered
// under the id, and an id nobody knows, which falls back to a box and a log line.
TEST(SceneRenderer, ShapeIdsPickMarksAndRegisteredViews) {
    SmallScene s;
    // Mark is a child of box 0, yet its mesh is expected at index 3, after all three boxes: the
    // list follows creation order here, not the tree.
    auto& mark = s.engine.scene().createObject("Mark", s.boxes[0]);
    auto& markRenderer = mark.addComponent<engine::MeshRenderer>();
    markRenderer.setMesh(engine::MeshKind::Plane);
    // The id decides over the mesh kind: a Plane with the id "star" comes out as Star.
    markRenderer.setShapeId("star");
    auto& crop = s.engine.scene().createObject("Crop");
    auto& cropRenderer = crop.addComponent<engine::MeshRenderer>();
    cropRenderer.setMesh(engine::MeshKind::Custom);
    cropRenderer.setShapeId("crop");
    cropRenderer.setSharedMaterial(s.blue);
    auto& unknown = s.engine.scene().createObject("Odd");
    unknown.addComponent<engine::MeshRenderer>().setMesh(engine::MeshKind::Custom);

    SceneRenderer renderer;
    // A view must be registered before the build that needs it. It gets the model matrix and the
    // material's colour, and may append several meshes for one renderer.
    renderer.registerShape("crop", [](const engine::MeshRenderer&, const glm::mat4& model, const engine::Color& c,
                                      std::vector<frontend::MeshDraw>& out) {
        out.push_back({frontend::MeshShape::Sphere, model, c});
        out.push_back({frontend::MeshShape::Cone, model, {0, 1, 0, 1}});
    });
    FrameDrawList list;
    renderer.build(s.engine, {720, 1280}, 1.0f, list);
    // Three boxes, one mark, two meshes from the crop view and one fallback box.
    ASSERT_EQ(list.meshes.size(), 3u + 1u + 2u + 1u);
    EXPECT_EQ(list.meshes[3].shape, frontend::MeshShape::Star);
    EXPECT_EQ(list.meshes[4].shape, frontend::MeshShape::Sphere);
    EXPECT_EQ(list.meshes[4].color, s.blue->color());
    EXPECT_EQ(list.meshes[5].shape, frontend::MeshShape::Cone);
    EXPECT_EQ(list.meshes[6].shape, frontend::MeshShape::Box);
    EXPECT_TRUE(engine::Log::instance().memory().contains("[window] no view for shape id \"\" on Odd; drawn as a box"));
}

}  // namespace

#endif
