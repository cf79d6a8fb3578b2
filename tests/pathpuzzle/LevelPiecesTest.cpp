/*
 * Checks single pieces on objects set up by hand: how cubes and connectors snap to the grid, how a
 * connector's world position becomes the key that pairs it, and which colour and material a line
 * gets. The scene comes from the fixture, and just one test loads a whole level.
 */
#include <gtest/gtest.h>

#include "PathFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "pathpuzzle/BlockLineColorUtils.h"
#include "pathpuzzle/LBLine.h"
#include "pathpuzzle/LevelCube.h"

namespace {

using Y = BlockLineColor;

TEST_F(PathTest, GridSnappingRoundsHalvesToEven) {
    // The value is divided by the grid, rounded and multiplied back: with grid 2, 3 gives 1.5,
    // then 2, then 4, and 5 gives 2.5, then 2, then also 4.
    struct Case {
        float grid;
        glm::vec3 from, to;
    } cases[] = {
        {1.0f, {0.5f, 0.0f, 2.5f}, {0.0f, 0.0f, 2.0f}},
        {1.0f, {1.5f, 0.0f, -1.5f}, {2.0f, 0.0f, -2.0f}},
        {1.0f, {-0.5f, 0.4f, 0.6f}, {0.0f, 0.0f, 1.0f}},
        {2.0f, {3.0f, 0.0f, 5.0f}, {4.0f, 0.0f, 4.0f}},
    };
    engine::Object& o = engine.scene().createObject("Cube");
    auto& cube = o.addComponent<LevelCube>();
    for (const Case& c : cases) {
        cube.Grid = c.grid;
        o.transform().setLocalPosition(c.from);
        cube.UpdatePosition();
        EXPECT_EQ(o.transform().localPosition(), c.to) << c.from.x << " " << c.from.z << " grid " << c.grid;
    }
    engine::Object& end = engine.scene().createObject("End");
    end.transform().setLocalPosition({1.5f, 0.7f, -0.5f});
    // A connector snaps x and z like a cube on grid 1, but its height becomes 0.2, where rounding
    // 0.7 would give 1.
    end.addComponent<LBConnector>().UpdatePosition();
    EXPECT_EQ(end.transform().localPosition(), glm::vec3(2.0f, 0.2f, 0.0f));
}

TEST_F(PathTest, PathKeysFollowTheWorldSpotWithSinglePrecisionProduct) {
    // The rows fit x + 100 * z, rounded with halves to even; the height plays no part. Keys are
    // not unique: (100, 0, 0) and (0, 0, 1) both give 100, so a level must stay small enough in x
    // to keep its spots apart.
    struct Case {
        glm::vec3 position;
        int key;
    } cases[] = {
        {{0.4f, 0.0f, 1.0f}, 100},    {{-0.4f, 0.3f, 1.004f}, 100}, {{0.0f, 0.0f, 1.0f}, 100},
        {{100.0f, 0.0f, 0.0f}, 100},  {{0.0f, 0.0f, 1.01f}, 101},   {{0.5f, 0.0f, 0.0f}, 0},
        {{1.5f, 0.0f, 0.0f}, 2},      {{-3.0f, 9.0f, -2.0f}, -203},
        // 0.015f * 100 is exactly 1.5 in single precision (rounds to 2); in double it is 1.4999 (rounds to 1).
        {{0.0f, 0.0f, 0.015f}, 2},
    };
    engine::Object& o = engine.scene().createObject("End");
    auto& connector = o.addComponent<LBConnector>();
    for (const Case& c : cases) {
        o.transform().setPosition(c.position);
        EXPECT_EQ(GameWorld::GetPathHash(connector), c.key) << c.position.x << " " << c.position.z;
    }
}

TEST_F(PathTest, LineColoursAndConnectorMaterials) {
    // The yellow is 235/255 green and 4/255 blue, compared exactly.
    EXPECT_EQ(BlockLineColorUtils::GetColor(Y::Yellow), engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
    EXPECT_EQ(BlockLineColorUtils::GetColor(Y::Blue), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(BlockLineColorUtils::GetColor(Y::River), engine::Color(1, 0, 1, 1));

    GameWorld& world = load(Level({Block("a", 0, 0, {{Y::Yellow, 1, 0}, {Y::Blue, 0, 1}, {Y::River, -1, 0}})}));
    LevelBlock& a = block("a");
    auto mat0 = std::make_shared<engine::Material>("m0");
    auto mat1 = std::make_shared<engine::Material>("m1");
    a.SetConnectorsMaterial(mat0, mat1);
    ASSERT_EQ(a.Connectors().size(), 3u);
    EXPECT_EQ(a.Connectors()[0]->Line->sharedMaterial(), mat0);
    EXPECT_EQ(a.Connectors()[1]->Line->sharedMaterial(), mat1);
    EXPECT_EQ(a.Connectors()[2]->Line->sharedMaterial(), mat1);  // rivers take the second material
    (void)world;

    // A line whose colour has no material keeps what it has.
    engine::Object& piece = engine.scene().createObject("Piece");
    // The renderer is there before the line, because ApplyColor sets the material on it.
    auto& r = piece.addComponent<engine::MeshRenderer>();
    r.setSharedMaterial(mat0);
    auto& line = piece.addComponent<LBLine>();
    line.Color = static_cast<BlockLineColor>(7);
    line.ApplyColor();
    EXPECT_EQ(r.sharedMaterial(), mat0);
    line.Color = Y::River;
    line.ApplyColor();
    EXPECT_EQ(r.sharedMaterial()->name(), "River");
}

}  // namespace
