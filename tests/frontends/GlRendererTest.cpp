#if HARVEST_HAS_WINDOW

#include <gtest/gtest.h>

#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "WindowTestSupport.h"
#include "engine/render/GlobalShaderValues.h"
#include "frontends/window/DrawList.h"

namespace {

using frontend::FrameDrawList;
using frontend::MeshDraw;
using frontend::MeshShape;
using frontend::UiLayer;
using frontend::UiQuad;
using frontend::UiText;
using windowtest::Frame;
using windowtest::OffscreenGl;

Frame renderFrame(const FrameDrawList& list) {
    auto& gl = OffscreenGl::get();
    glm::ivec2 size = gl.window->drawableSize();
    gl.renderer->render(list, size);
    return {size, gl.renderer->readPixels(size)};
}

glm::ivec2 project(const FrameDrawList& list, glm::vec3 p, glm::ivec2 size) {
    glm::vec4 clip = list.projection * list.view * glm::vec4(p, 1.0f);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x)),
            static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(size.y))};
}

UiLayer screenLayer(glm::ivec2 size) {
    UiLayer layer;
    layer.toClip = glm::ortho(0.0f, 720.0f, 1280.0f, 0.0f, -1.0f, 1.0f);
    layer.pixelsPerUnit = static_cast<float>(size.y) / 1280.0f;
    return layer;
}

TEST(GlRenderer, DrawsMeshesWhereTheCameraProjectsThemAndTextInItsRect) {
    auto& gl = OffscreenGl::get();
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    const glm::ivec2 size = gl.window->drawableSize();

    FrameDrawList list;
    list.clearColor = {0, 0, 0, 1};
    list.cameraPosition = {0, 6, -6};
    list.view = glm::lookAt(list.cameraPosition, glm::vec3(0), glm::vec3(0, 1, 0));
    list.projection = glm::perspective(glm::radians(50.0f), static_cast<float>(size.x) / static_cast<float>(size.y), 0.1f, 50.0f);
    struct Box {
        glm::vec3 at;
        engine::Color colour;
        bool unlit;
    };
    const Box boxes[] = {
        {{-1.2f, 0, 0}, {1, 0, 0, 1}, true},
        {{1.2f, 0, 0}, {0, 0, 1, 1}, true},
        {{0, 0, 1.5f}, {0.95f, 0.76f, 0.19f, 1}, false},  // lit: its hue must survive the light
    };
    for (const Box& b : boxes) {
        MeshDraw m;
        m.shape = MeshShape::RoundedBox;
        m.model = glm::translate(glm::mat4(1.0f), b.at);
        m.color = b.colour;
        m.unlit = b.unlit;
        list.meshes.push_back(m);
    }
    UiLayer layer = screenLayer(size);
    UiText text;
    text.text = "LEVEL 3";
    text.min = {100, 1100};
    text.max = {620, 1200};
    text.fontSize = 64;
    text.bold = true;
    text.hAlign = frontend::HAlign::Center;
    text.vAlign = frontend::VAlign::Middle;
    layer.items.push_back(text);
    list.screenLayers.push_back(layer);

    Frame frame = renderFrame(list);
    auto red = frame.at(project(list, boxes[0].at, size).x, project(list, boxes[0].at, size).y);
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.g + red.b, 20);
    auto blue = frame.at(project(list, boxes[1].at, size).x, project(list, boxes[1].at, size).y);
    EXPECT_GT(blue.b, 240);
    EXPECT_LT(blue.r + blue.g, 20);
    glm::ivec2 p = project(list, boxes[2].at, size);
    auto yellow = frame.at(p.x, p.y);
    EXPECT_GT(yellow.r, yellow.b + 60);
    EXPECT_GT(yellow.g, yellow.b + 40);

    // White glyph pixels inside the text rect, none above or below it.
    const float s = static_cast<float>(size.y) / 1280.0f;
    auto px = [&](float v) { return static_cast<int>(v * s); };
    EXPECT_GT(frame.share(px(100), px(1100), px(620), px(1200), {255, 255, 255, 255}, 30), 0.05);
    EXPECT_EQ(frame.share(px(100), px(960), px(620), px(1090), {255, 255, 255, 255}, 30), 0.0);
    EXPECT_EQ(frame.share(px(100), px(1210), px(620), px(1280), {255, 255, 255, 255}, 30), 0.0);
    EXPECT_EQ(gl.renderer->lastStats().glyphs, 6);  // the space has no quad
}

// Many pieces of one shape go out as one instanced call; far ones with fewer
// triangles than near ones, and see-through ones keep their far-to-near order.
TEST(GlRenderer, BatchesPiecesOfOneShapeAndCutsTrianglesOfSmallOnes) {
    auto& gl = OffscreenGl::get();
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    const glm::ivec2 size = gl.window->drawableSize();
    FrameDrawList list;
    list.clearColor = {0, 0, 0, 1};
    list.cameraPosition = {0, 0, -10};
    list.view = glm::lookAt(list.cameraPosition, glm::vec3(0), glm::vec3(0, 1, 0));
    list.projection = glm::perspective(glm::radians(50.0f), static_cast<float>(size.x) / static_cast<float>(size.y), 0.1f, 500.0f);
    auto sphere = [](glm::vec3 at, float scale, engine::Color colour) {
        MeshDraw m;
        m.shape = MeshShape::Sphere;
        m.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(scale));
        m.color = colour;
        m.unlit = true;
        return m;
    };
    for (int i = 0; i < 10; ++i) list.meshes.push_back(sphere({-3.0f + 0.6f * static_cast<float>(i), 3, 0}, 0.5f, {1, 0, 0, 1}));
    renderFrame(list);
    EXPECT_EQ(gl.renderer->lastStats().drawCalls, 1);
    EXPECT_EQ(gl.renderer->lastStats().meshDraws, 10);

    // One big sphere close by and the same far away: the far one is a handful of pixels.
    list.meshes = {sphere({0, 0, 0}, 6.0f, {0, 1, 0, 1})};
    renderFrame(list);
    const long near = gl.renderer->lastStats().triangles;
    list.meshes = {sphere({0, 0, 400}, 6.0f, {0, 1, 0, 1})};
    renderFrame(list);
    const long far = gl.renderer->lastStats().triangles;
    EXPECT_LT(far * 4, near);
    gl.renderer->setDetailBudget(false);
    renderFrame(list);
    EXPECT_EQ(gl.renderer->lastStats().triangles, near);
    gl.renderer->setDetailBudget(true);

    // See-through: a near blue over a far red, both over the same pixel,
    // listed near first; the far one must still be drawn first.
    list.meshes = {sphere({0, 0, -2}, 2.0f, {0, 0, 1, 0.5f}), sphere({0, 0, 2}, 2.0f, {1, 0, 0, 0.5f})};
    Frame frame = renderFrame(list);
    const auto c = frame.at(size.x / 2, size.y / 2);
    EXPECT_GT(c.b, c.r + 40);  // blue on top: the last one blended wins the larger share
}

// Back faces of solids are culled: a solid must still show its near side
// under a mirroring view (the game's world is left-handed) and when the
// object itself is mirrored. A flat green card through the sphere's middle
// shows wherever the wrong half was culled.
TEST(GlRenderer, SolidsShowTheirNearSideWhateverMirrorsThem) {
    auto& gl = OffscreenGl::get();
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    const glm::ivec2 size = gl.window->drawableSize();
    const glm::mat4 lookAt = glm::lookAt(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0));
    struct Case {
        const char* name;
        glm::mat4 view;
        glm::vec3 sphereScale;
    };
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
    for (const Case& c : {Case{"plain", lookAt, glm::vec3(4)}, Case{"mirroring view", mirror * lookAt, glm::vec3(4)},
                          Case{"mirrored sphere", lookAt, glm::vec3(-4, 4, 4)},
                          Case{"both", mirror * lookAt, glm::vec3(4, 4, -4)}}) {
        SCOPED_TRACE(c.name);
        FrameDrawList list;
        list.clearColor = {0, 0, 0, 1};
        list.cameraPosition = {0, 0, -10};
        list.view = c.view;
        list.projection = glm::perspective(glm::radians(50.0f), static_cast<float>(size.x) / static_cast<float>(size.y), 0.1f, 50.0f);
        MeshDraw sphere;
        sphere.shape = MeshShape::Sphere;
        sphere.model = glm::scale(glm::mat4(1.0f), c.sphereScale);
        sphere.color = {1, 0, 0, 1};
        sphere.unlit = true;
        MeshDraw card;
        card.shape = MeshShape::Plane;
        card.model = glm::scale(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0)), glm::vec3(3));
        card.color = {0, 1, 0, 1};
        card.unlit = true;
        list.meshes = {sphere, card};
        const Frame frame = renderFrame(list);
        const auto middle = frame.at(size.x / 2, size.y / 2);
        EXPECT_GT(middle.r, 240);
        EXPECT_LT(middle.g, 20);
    }
}

TEST(GlRenderer, FillAmountAndAlphaShapeQuads) {
    auto& gl = OffscreenGl::get();
    ASSERT_TRUE(gl.ok());
    const glm::ivec2 size = gl.window->drawableSize();
    const float s = static_cast<float>(size.y) / 1280.0f;
    auto px = [&](float v) { return static_cast<int>(v * s); };

    FrameDrawList list;
    list.clearColor = {0, 0, 0, 1};
    UiLayer layer = screenLayer(size);
    UiQuad horizontal{{0, 0}, {400, 100}, {0, 1, 0, 1}, frontend::FillMethod::Horizontal, 0.25f};
    UiQuad radial{{0, 200}, {400, 600}, {1, 0, 0, 1}, frontend::FillMethod::Radial360, 0.25f};  // from the bottom, clockwise
    UiQuad halfWhite{{0, 700}, {400, 800}, {1, 1, 1, 0.5f}};
    layer.items = {horizontal, radial, halfWhite};
    list.screenLayers.push_back(layer);
    Frame frame = renderFrame(list);

    EXPECT_GT(frame.share(px(5), px(10), px(95), px(90), {0, 255, 0, 255}, 10), 0.99);
    EXPECT_EQ(frame.share(px(105), px(10), px(395), px(90), {0, 255, 0, 255}, 10), 0.0);
    // A clockwise quarter from the bottom covers the lower-left quarter of the square.
    EXPECT_GT(frame.share(px(20), px(420), px(180), px(580), {255, 0, 0, 255}, 10), 0.99);
    EXPECT_EQ(frame.share(px(220), px(220), px(380), px(580), {255, 0, 0, 255}, 10), 0.0);
    EXPECT_EQ(frame.share(px(20), px(220), px(180), px(380), {255, 0, 0, 255}, 10), 0.0);
    EXPECT_GT(frame.share(px(20), px(720), px(380), px(780), {128, 128, 128, 255}, 3), 0.99);
}

// Text, square and rounded quads and filled ones, interleaved, over a lit box:
// the smallest program for each run draws exactly the full program's pixels.
TEST(GlRenderer, EachInterfaceProgramDrawsWhatTheFullOneDraws) {
    auto& gl = OffscreenGl::get();
    ASSERT_TRUE(gl.ok());
    const glm::ivec2 size = gl.window->drawableSize();
    FrameDrawList list;
    list.clearColor = {0.2f, 0.3f, 0.4f, 1};
    list.view = glm::lookAt(glm::vec3(0, 5, 5), glm::vec3(0), glm::vec3(0, 1, 0));
    list.projection = glm::perspective(glm::radians(40.0f), float(size.x) / float(size.y), 0.1f, 50.0f);
    MeshDraw box;
    box.shape = MeshShape::Box;
    box.color = {0.8f, 0.5f, 0.2f, 1};
    list.meshes.push_back(box);
    UiLayer layer = screenLayer(size);
    UiText text;
    text.text = "Grow 10 crops";
    text.min = {40, 40};
    text.max = {680, 140};
    text.fontSize = 48;
    text.color = {0.1f, 0.1f, 0.1f, 0.9f};
    UiQuad rounded{{40, 200}, {680, 400}, {0.95f, 0.9f, 0.8f, 0.8f}};
    rounded.cornerRadius = 30;
    UiQuad square{{100, 250}, {300, 350}, {0.3f, 0.7f, 0.3f, 1}};
    UiQuad radial{{400, 450}, {650, 700}, {1, 0, 0, 0.7f}, frontend::FillMethod::Radial360, 0.6f, 2, false, 20};
    UiQuad horizontal{{40, 750}, {680, 850}, {0, 0, 1, 1}, frontend::FillMethod::Horizontal, 0.4f, 1, true, 12};
    UiText label = text;
    label.text = "Settings";
    label.min = {40, 750};
    label.max = {680, 850};
    label.bold = true;
    // Runs between texts: rounded and square, filled, square alone, rounded.
    layer.items = {text, rounded, square, text, radial, horizontal, label, square, text, rounded};
    list.screenLayers.push_back(layer);

    gl.renderer->setSmallestUiPrograms(false);
    const Frame full = renderFrame(list);
    gl.renderer->setSmallestUiPrograms(true);
    const Frame smallest = renderFrame(list);
    ASSERT_EQ(full.pixels.size(), smallest.pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < full.pixels.size(); ++i) differing += full.pixels[i] != smallest.pixels[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    // The rounded panel's corner shows what is behind it, its middle does not.
    const float s = static_cast<float>(size.y) / 1280.0f;
    const auto corner = smallest.at(int(41 * s), int(201 * s));
    EXPECT_NEAR(corner.b, 102, 3) << "the clear colour through the rounded corner";
    // (0.95, 0.9, 0.8) at 0.8 twice over the clear colour.
    EXPECT_GT(smallest.share(int(320 * s), int(210 * s), int(660 * s), int(240 * s), {235, 224, 200, 255}, 3), 0.9);
}

// A global colour reaches the lit shader ("_GlobalTint"), and clearing it
// (transparent black) gives the plain light back. A world layer that asks
// for "greater" draws only where something nearer is already drawn.
TEST(GlRenderer, GlobalTintReachesTheLitShaderAndLayersKeepTheirDepthTest) {
    auto& gl = OffscreenGl::get();
    ASSERT_TRUE(gl.ok());
    const glm::ivec2 size = gl.window->drawableSize();
    FrameDrawList list;
    list.clearColor = {0, 0, 0, 1};
    list.cameraPosition = {0, 0, -6};
    list.view = glm::lookAt(list.cameraPosition, glm::vec3(0), glm::vec3(0, 1, 0));
    list.projection = glm::perspective(glm::radians(50.0f), static_cast<float>(size.x) / static_cast<float>(size.y), 0.1f, 50.0f);
    MeshDraw box;
    box.shape = MeshShape::Box;
    box.color = {1, 1, 1, 1};
    list.meshes.push_back(box);
    const glm::ivec2 centre = project(list, {0, 0, 0}, size);

    engine::GlobalShaderValues::setColor("_GlobalTint", {0, 0, 1, 1});
    auto tinted = renderFrame(list).at(centre.x, centre.y);
    engine::GlobalShaderValues::setColor("_GlobalTint", {0, 0, 0, 0});
    auto plain = renderFrame(list).at(centre.x, centre.y);
    engine::GlobalShaderValues::clear();
    EXPECT_LT(tinted.r + tinted.g, 10);
    EXPECT_GT(tinted.b, 100);
    EXPECT_GT(plain.r, 100);
    EXPECT_NEAR(plain.r, plain.b, 30);

    // A red quad on the plane z = 2 (behind the box), in a world layer.
    UiLayer layer;
    layer.toClip = list.projection * list.view *
                   glm::translate(glm::mat4(1.0f), glm::vec3(-3, 3, 2)) * glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1));
    layer.items = {UiQuad{{0, 0}, {6, 6}, {1, 0, 0, 1}}};
    const glm::ivec2 aside = project(list, {2.0f, 2.0f, 2.0f}, size);  // on the quad, clear of the box
    for (auto [compare, onBox, beside] : {std::tuple{engine::CompareFunction::LessEqual, false, true},
                                         std::tuple{engine::CompareFunction::Greater, true, false},
                                         std::tuple{engine::CompareFunction::Always, true, true}}) {
        layer.depthCompare = compare;
        list.worldLayers = {layer};
        Frame frame = renderFrame(list);
        const auto c = frame.at(centre.x, centre.y);
        const auto a = frame.at(aside.x, aside.y);
        EXPECT_EQ(c.r > 200 && c.g + c.b < 20, onBox) << static_cast<int>(compare);
        EXPECT_EQ(a.r > 200 && a.g + a.b < 20, beside) << static_cast<int>(compare);
    }
}

}  // namespace

#endif
