/*
 * Tests the window frontend's parts one at a time: mesh shapes and their detail levels, text
 * markup, font layout, audio mixing and the log console. Only the console test needs the offscreen
 * GL window; the others work on plain data, and the audio is mixed without a device. The layout
 * and console tests also read the process-wide engine log.
 */
#if HARVEST_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <SDL.h>
#include <glm/geometric.hpp>

#include "WindowTestSupport.h"
#include "engine/scene/Log.h"
#include "frontends/window/LogConsole.h"
#include "frontends/window/MeshShapes.h"
#include "engine/audio/Synthesizer.h"
#include "frontends/window/SdlAudio.h"
#include "frontends/window/TextLayout.h"

namespace {

using namespace frontend;

TEST(MeshShapes, EveryShapeIsAValidMeshInsideTheUnitCube) {
    std::set<std::size_t> vertexCounts;
    for (std::size_t i = 0; i < kMeshShapeCount; ++i) {
        const auto shape = static_cast<MeshShape>(i);
        SCOPED_TRACE(std::string(meshShapeName(shape)));
        // Names and shapes must convert both ways without loss.
        EXPECT_EQ(meshShapeFromName(meshShapeName(shape)), shape);
        const MeshData mesh = buildMesh(shape);
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        EXPECT_TRUE(std::all_of(mesh.indices.begin(), mesh.indices.end(),
                                [&](std::uint32_t k) { return k < mesh.vertices.size(); }));
        // The bounds start inside out, so the first vertex replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            // Flat shapes lie exactly in the y = 0 plane, with no tolerance.
            if (isFlat(shape)) {
                EXPECT_EQ(v.position.y, 0.0f);
            }
        }
        // The extra 0.0001 forgives rounding in the generators.
        EXPECT_GE(lo.x, -0.5001f);
        EXPECT_LE(hi.x, 0.5001f);
        EXPECT_GE(lo.z, -0.5001f);
        EXPECT_LE(hi.z, 0.5001f);
        EXPECT_GE(lo.y, -0.5001f);
        EXPECT_LE(hi.y, 0.5001f);
        // Every triangle has an area (no degenerate slivers from the generators).
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const auto& a = mesh.vertices[mesh.indices[t]].position;
            const auto& b = mesh.vertices[mesh.indices[t + 1]].position;
            const auto& c = mesh.vertices[mesh.indices[t + 2]].position;
            // The cross product's length is twice the triangle's area. Capsules are let off here,
            // and the break reports one bad triangle per shape rather than a long run of them.
            if (glm::length(glm::cross(b - a, c - a)) < 1e-9f && shape != MeshShape::Capsule) {
                ADD_FAILURE() << "degenerate triangle " << t / 3;
                break;
            }
        }
        if (isFlat(shape)) vertexCounts.insert(mesh.vertices.size());
    }
    EXPECT_FALSE(meshShapeFromName("Teapot").has_value());
}

// Round shapes get fewer triangles at lower levels, and the board's crops
// (level 1) stay within what a phone draws cheaply.
TEST(MeshShapes, DetailLevelsCutTrianglesAndFollowTheSizeOnScreen) {
    for (std::size_t i = 0; i < kMeshShapeCount; ++i) {
        const auto shape = static_cast<MeshShape>(i);
        SCOPED_TRACE(std::string(meshShapeName(shape)));
        // Starting from zero lets level 0 pass; after that, no level may have fewer triangles than
        // the one below it.
        std::size_t previous = 0;
        for (int level = 0; level < kMeshDetailLevels; ++level) {
            const MeshData mesh = buildMesh(shape, level);
            ASSERT_FALSE(mesh.indices.empty());
            EXPECT_TRUE(std::all_of(mesh.indices.begin(), mesh.indices.end(),
                                    [&](std::uint32_t k) { return k < mesh.vertices.size(); }));
            EXPECT_GE(mesh.indices.size(), previous);
            previous = mesh.indices.size();
        }
        EXPECT_EQ(buildMesh(shape).indices.size(), buildMesh(shape, kFullDetail).indices.size());
    }
    // These are exact counts, three indices to a triangle, so 108 triangles are 324 indices. A
    // change to how finely a shape is divided has to change them too.
    EXPECT_EQ(buildMesh(MeshShape::RoundedBox, 1).indices.size() / 3, 108u);
    EXPECT_EQ(buildMesh(MeshShape::Sphere, 1).indices.size() / 3, 180u);
    EXPECT_EQ(buildMesh(MeshShape::Sphere, kFullDetail).indices.size() / 3, 500u);
    EXPECT_EQ(buildMesh(MeshShape::Bead, 0).indices.size() / 3, 20u);

    struct Case {
        float pixels;
        int level;
    };
    // Each limit belongs to the higher level: 39 gives 0 and 40 gives 1, 239 gives 1 and 240 gives
    // full detail. Infinity and NaN, which a division by a zero distance can produce, must give
    // full detail and never an invalid level.
    for (const Case& c : {Case{4, 0}, Case{39, 0}, Case{40, 1}, Case{100, 1}, Case{239, 1}, Case{240, kFullDetail},
                          Case{5000, kFullDetail}, Case{std::numeric_limits<float>::infinity(), kFullDetail},
                          Case{std::numeric_limits<float>::quiet_NaN(), kFullDetail}}) {
        EXPECT_EQ(meshDetailForPixels(c.pixels), c.level) << c.pixels;
    }
}

// Solids are drawn with their back faces culled, so every triangle must
// wind counter-clockwise seen from outside: its geometric normal agrees
// with its vertices' normals. A triangle wound the other way is a hole.
TEST(MeshShapes, SolidsWindCounterClockwiseSeenFromOutside) {
    for (std::size_t i = 0; i < kMeshShapeCount; ++i) {
        const auto shape = static_cast<MeshShape>(i);
        // Flat shapes are left out because the rule concerns closed solids only.
        if (isFlat(shape)) continue;
        for (int level = 0; level < kMeshDetailLevels; ++level) {
            SCOPED_TRACE(std::string(meshShapeName(shape)) + " level " + std::to_string(level));
            const MeshData mesh = buildMesh(shape, level);
            int inward = 0;
            for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
                const MeshVertex& a = mesh.vertices[mesh.indices[t]];
                const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
                const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
                const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                if (glm::length(face) < 1e-6f) continue;  // slivers at the poles of a capsule
                // Summing the three normals gives the outward side even on rounded parts where
                // they differ. A result of exactly zero counts as inward too.
                if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++inward;
            }
            EXPECT_EQ(inward, 0);
        }
    }
}

TEST(TextMarkup, ColourTagsSplitRunsAndOtherTagsDrop) {
    const engine::Color white(1.0f);
    // The colour tag opens the first run and its closing tag returns to white. The b tags vanish
    // without starting a run, so " Level" and " 3" join into one.
    auto runs = parseMarkup("<color=#FFA100>[settings]</color> <b>Level</b> 3", white);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, U"[settings]");
    // The green part of FFA100 is A1, which is 161 of 255.
    EXPECT_NEAR(runs[0].color.g, 161.0f / 255.0f, 1e-4f);
    EXPECT_EQ(runs[1].text, U" Level 3");
    EXPECT_EQ(runs[1].color, white);
    // A "<" that does not begin a known tag stays in the text.
    EXPECT_EQ(stripMarkup("<color=red>a</color><i>b</i> < c >"), "ab < c >");
    // The opening tag stays because zz is not a colour, but the closing tag is still dropped.
    EXPECT_EQ(stripMarkup("<color=#zz>x</color>"), "<color=#zz>x");  // not a colour: kept as text
    // Three bytes make U+2713 and two make U+00E9.
    EXPECT_EQ(decodeUtf8("\xE2\x9C\x93 \xC3\xA9"), (std::vector<char32_t>{0x2713, ' ', 0xE9}));
    // Without its third byte the sequence cannot be decoded, and each of the two bytes left over
    // becomes its own replacement character.
    EXPECT_EQ(decodeUtf8("\xE2\x9C"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));  // cut short
}

TEST(TextLayout, WrapsAtSpacesAndAlignsInsideTheRect) {
    // Baked at 48 pixels and laid out below at 28 and 52, so the quads have to be scaled from the
    // atlas size.
    auto atlas = FontAtlas::bake(FontSet::kRegularPath, 48.0f);
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->hasGlyph(0x2713));  // the goal check mark
    UiText text;
    text.text = "Drag the pair onto the garden";
    text.fontSize = 28.0f;
    text.min = {0, 0};
    text.max = {200, 300};
    text.hAlign = HAlign::Center;
    text.vAlign = VAlign::Bottom;
    const auto quads = atlas->layout(text);
    // 4 + 3 + 4 + 4 + 3 + 6 letters; spaces move the pen but make no quad.
    ASSERT_EQ(quads.size(), 24u);  // letters only
    float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    std::set<int> rows;
    for (const auto& q : quads) {
        left = std::min(left, q.min.x);
        right = std::max(right, q.max.x);
        top = std::min(top, q.min.y);
        bottom = std::max(bottom, q.max.y);
        // Glyph bottoms are put into bands of 10 pixels, so small differences fall together while
        // separate lines land in different bands.
        rows.insert(static_cast<int>(std::lround(q.max.y / 10.0f)));
    }
    EXPECT_GE(left, 0.0f);
    EXPECT_LE(right, 200.0f);
    EXPECT_LE(bottom, 300.0f);
    // In a box 300 high, text aligned to the bottom must keep out of the upper half.
    EXPECT_GT(top, 150.0f);  // bottom aligned
    EXPECT_GE(rows.size(), 2u);
    EXPECT_NEAR((left + right) * 0.5f, 100.0f, 25.0f);

    text.wrap = false;
    text.text = "ab";
    text.hAlign = HAlign::Right;
    const auto right2 = atlas->layout(text);
    ASSERT_EQ(right2.size(), 2u);
    // A glyph's quad may stop a little short of its advance, hence the 4 pixels.
    EXPECT_NEAR(right2[1].max.x, 200.0f, 4.0f);

    // A title too long for its one-line box shrinks to fit it, on one line.
    for (const bool wrap : {true, false}) {
        SCOPED_TRACE(wrap);
        UiText title;
        title.text = "ENDLESS GARDEN";
        title.fontSize = 52.0f;
        title.min = {100, 40};
        title.max = {400, 104};
        title.hAlign = HAlign::Center;
        title.vAlign = VAlign::Middle;
        title.wrap = wrap;
        float l = 1e9f, r = -1e9f, t = 1e9f, b = -1e9f;
        // The box is 300 x 64, and the title must fit it whether or not wrapping is on; breaking
        // it into two lines is not the way out.
        for (const auto& q : atlas->layout(title)) {
            l = std::min(l, q.min.x);
            r = std::max(r, q.max.x);
            t = std::min(t, q.min.y);
            b = std::max(b, q.max.y);
        }
        EXPECT_GE(l, 100.0f);
        EXPECT_LE(r, 400.0f);
        EXPECT_GE(t, 40.0f);
        EXPECT_LE(b, 104.0f);
        // At least 240 of the 300 pixels must be used, so shrinking too far fails as well.
        EXPECT_GT(r - l, 240.0f) << "no smaller than it must be";
    }
    // A missing font gives a null pointer and a log line, not an exception, so callers have to
    // check the result.
    EXPECT_EQ(FontAtlas::bake("/nonexistent.ttf", 24.0f), nullptr);
    EXPECT_TRUE(engine::Log::instance().memory().contains("[window] font file not found: /nonexistent.ttf"));
}

TEST(SdlAudio, MixesVoicesUntilTheyEndAndMutesOnTheSoundSwitch) {
    SdlAudio audio;  // not opened: mixing works without a device
    engine::Synthesizer::Tone tone;
    tone.frequency = 900.0f;
    // 0.12 seconds at 48000 samples a second comes to 5760 samples.
    tone.duration = 0.12f;
    const SampleBuffer pop = std::make_shared<const std::vector<float>>(engine::Synthesizer::render({tone}, 48000));
    ASSERT_GT(pop->size(), 1000u);
    audio.play(pop, 1.0f, -1.0f);  // all left
    // 512 frames of interleaved stereo, with left at even indices and right at odd ones.
    std::vector<float> out(2 * 512);
    audio.mix(out.data(), 512);
    float left = 0, rightSum = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        left += std::fabs(out[i]);
        rightSum += std::fabs(out[i + 1]);
    }
    EXPECT_GT(left, 1.0f);
    EXPECT_EQ(rightSum, 0.0f);
    // With the first call this makes 21 * 512 = 10752 frames, well past the end of the tone, so
    // the voice must have been dropped.
    for (int i = 0; i < 20; ++i) audio.mix(out.data(), 512);
    EXPECT_EQ(audio.playingVoices(), 0u);

    audio.setMuted(true);
    audio.play(pop);
    audio.mix(out.data(), 512);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
}

TEST(LogConsole, OpensOnItsKeyAndShowsFilteredLogLines) {
    auto& gl = windowtest::OffscreenGl::get();
    ASSERT_TRUE(gl.ok());
    // The log is shared by the whole process, and visibleText is compared in full below, so lines
    // from earlier tests must go first.
    engine::Log::instance().memory().clear();
    engine::logInfo("<color=#FFA100>[settings]</color> Level 3");
    engine::logWarning("[hand] busy");
    engine::logInfo("[game] init");

    LogConsole console;
    ASSERT_TRUE(console.init(gl.window->sdl(), gl.window->glContext()));
    EXPECT_FALSE(console.isOpen());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F1;
    // A true result means the console has used the key itself.
    EXPECT_TRUE(console.handleEvent(key));
    EXPECT_TRUE(console.isOpen());

    // Names separated by commas keep a line that matches either one, and a leading minus drops the
    // lines that match. The visible text has its markup stripped and marks warnings with a prefix.
    console.setFilter("settings,hand");
    EXPECT_EQ(console.visibleText(), "[settings] Level 3\nwarning: [hand] busy\n");
    console.setFilter("-hand");
    EXPECT_EQ(console.visibleText(), "[settings] Level 3\n[game] init\n");

    // Drawn over a black frame, the open window leaves pixels that are not black.
    const glm::ivec2 size = gl.window->drawableSize();
    FrameDrawList empty;
    empty.clearColor = {0, 0, 0, 1};
    gl.renderer->render(empty, size);
    console.render(60.0f);
    console.render(60.0f);  // ImGui lays a new window out over its first frame
    windowtest::Frame frame{size, gl.renderer->readPixels(size)};
    // Only the upper half is measured, and more than a tenth of it must differ from black.
    EXPECT_LT(frame.share(0, 0, size.x, size.y / 2, {0, 0, 0, 255}, 2), 0.9);
    // Shut down while the shared window and its GL context still exist, since the console was set
    // up on them.
    console.shutdown();
}

}  // namespace

#endif
