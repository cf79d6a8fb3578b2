/*
 * Builds small levels from blocks with coloured connectors, runs the game's check on them and
 * looks at which connector pieces glow. A glow is a child object of the block, and it counts as
 * lit when it is active. The first test checks unsolved levels, where the right glows must show as
 * soon as the check returns. The second solves a level and follows the clock through the light-up,
 * the end actions and the end of the level, so its run() calls build on each other.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PathFixture.h"
#include "core/GameBase.h"
#include "pathpuzzle/PathLineLight.h"

namespace {

using Y = BlockLineColor;
using State = GameWorld::State;

// A block whose one line ends at a station in its middle: where a chain starts.
PathLevel::Block Station(const std::string& name, int cx, int cz, PathTest::C c) {
    // The connector reaches out to c while the station sits at the block's own centre, so the
    // chain has one open side.
    PathLevel::Block b = PathTest::Block(name, cx, cz, {c});
    b.Stations.push_back({0.0f, 0.0f});
    return b;
}

class PathLineLightTest : public PathTest {
protected:
    // Whether each of the block's pieces wears its glow.
    std::vector<bool> glows(const std::string& name) {
        // Piece i is matched to the child called "Glow i", so the order of Connectors() decides
        // the order of the result. A missing child counts as dark.
        std::vector<bool> out;
        for (std::size_t i = 0; i < block(name).Connectors().size(); ++i) {
            const engine::Object* glow = findChild(name, "Glow " + std::to_string(i));
            out.push_back(glow && glow->activeSelf());
        }
        return out;
    }
    // Looks through inactive objects too, since an unlit glow is switched off and a plain search
    // could miss it. Only direct children are searched. The block must exist, because the lookup
    // is dereferenced without a check.
    engine::Object* findChild(const std::string& block, const std::string& name) {
        for (engine::Transform* t : engine.scene().findIncludingInactive(block)->transform().children()) {
            if (t->object().name() == name) return &t->object();
        }
        return nullptr;
    }
    // The light sits on the same object as the world, so a level must be loaded before this is
    // called.
    PathLineLight& light() { return *GameWorld::_instance.get()->getComponent<PathLineLight>(); }
};

TEST_F(PathLineLightTest, AChainFromAStationGlowsOnceItPassesAJointAndAClosedNetworkGlowsWhole) {
    using V = std::vector<bool>;
    struct Case {
        const char* what;
        std::vector<PathLevel::Block> blocks;
        std::vector<std::pair<std::string, V>> glows;
    };
    // In the first case "m" is centred on x = 2 and has ends at 1 and 3. The yellow of "s" meets
    // it at 1, which makes the joint; at 3 it meets blue. The chain still lights both pieces of
    // "m", so three pieces glow in all.
    const std::vector<Case> cases = {
        {"station, a joint, then a wrong colour: the chain up to it glows",
         {Station("s", 0, 0, {Y::Yellow, 1, 0}), Block("m", 1, 0, {{Y::Yellow, -1, 0}, {Y::Yellow, 1, 0}}),
          Block("x", 2, 0, {{Y::Blue, -1, 0}})},
         {{"s", V{true}}, {"m", V{true, true}}, {"x", V{false}}}},
        {"a station that meets nothing stays dark",
         {Station("s", 0, 0, {Y::Yellow, 1, 0}), Block("x", 1, 0, {{Y::Blue, -1, 0}})},
         {{"s", V{false}}, {"x", V{false}}}},
        {"two pieces joined without a station are no chain from an end",
         {Block("a", 0, 0, {{Y::Yellow, 1, 0}, {Y::Yellow, 0, 1}}), Block("b", 1, 0, {{Y::Yellow, -1, 0}}),
          Block("x", 0, 1, {{Y::Blue, 0, -1}})},
         {{"a", V{false, false}}, {"b", V{false}}}},
        {"a closed pair glows beside an unfinished part",
         {Block("a", 0, 0, {{Y::Yellow, 1, 0}}), Block("b", 1, 0, {{Y::Yellow, -1, 0}}),
          Block("x", 0, 1, {{Y::Blue, 0, 1}})},
         {{"a", V{true}}, {"b", V{true}}, {"x", V{false}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld& world = load(Level(c.blocks));
        // Comparing with a vector of the expected length also checks that each block has as many
        // pieces as the case lists.
        for (const auto& [name, expected] : c.glows) EXPECT_EQ(glows(name), V(expected.size(), false)) << name << " before any check";
        world.CheckLevelPositon();
        ASSERT_NE(world.CurrentState(), State::Solved);
        int lit = 0;
        for (const auto& [name, expected] : c.glows) {
            EXPECT_EQ(glows(name), expected) << name;
            lit += int(std::count(expected.begin(), expected.end(), true));
        }
        // Each case lists all of its blocks, so the sum must match the light's own count for the
        // level.
        EXPECT_EQ(light().LitPieces(), lit);
    }
}

TEST_F(PathLineLightTest, ASolvedNetworkLightsFromItsEndsBeforeTheEndActionsRun) {
    // Four blocks in a row, joined at x = 1, 3 and 5, with a station at each end. The light can
    // thus spread from both sides and meet in the middle.
    PathLevel level = Level({Station("s", 0, 0, {Y::Yellow, 1, 0}), Block("m", 1, 0, {{Y::Yellow, -1, 0}, {Y::Yellow, 1, 0}}),
                             Block("n", 2, 0, {{Y::Yellow, -1, 0}, {Y::Yellow, 1, 0}}), Station("t", 3, 0, {Y::Yellow, -1, 0})});
    level.OnEndHideConn = true;
    level.LightUpTime = 1.2f;
    PathLevel::Scenery lamp;
    lamp.Name = "Lamp";
    lamp.OnEnd = true;
    level.Sceneries.push_back(lamp);
    GameWorld& world = load(level);
    world.StartGame();
    world.CheckLevelPositon();

    // Solved: the ends glow first, the middle a step later; nothing hides yet.
    EXPECT_EQ(world.CurrentState(), State::Solved);
    EXPECT_TRUE(world.IsBusy());
    EXPECT_EQ(glows("s"), std::vector<bool>{true});
    EXPECT_EQ(glows("t"), std::vector<bool>{true});
    EXPECT_EQ(glows("m"), std::vector<bool>(2, false));
    EXPECT_TRUE(block("m").object().activeSelf());
    EXPECT_FALSE(engine.scene().findIncludingInactive("Lamp")->activeSelf());
    // The confetti has not been created yet, unlike the lamp, which exists but is switched off.
    EXPECT_EQ(engine.scene().findIncludingInactive("FinalConfetti"), nullptr);

    // 0.9 s is still within the light-up time of 1.2 s, so all pieces are lit but nothing has been
    // hidden.
    run(0.9);
    EXPECT_EQ(light().LitPieces(), light().Pieces()) << "the whole network shines before the end";
    EXPECT_TRUE(block("m").object().activeSelf());

    // 0.9 + 0.35 = 1.25 s, just past 1.2 s. The level itself finishes later, somewhere within the
    // next second.
    run(0.35);  // past the light-up: the end actions in their order
    EXPECT_FALSE(block("m").object().activeSelf());
    EXPECT_TRUE(engine.scene().findIncludingInactive("Lamp")->activeSelf());
    EXPECT_NE(engine.scene().findIncludingInactive("FinalConfetti"), nullptr);
    EXPECT_FALSE(GameBase::LevelFinished());
    run(1.0);
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_EQ(world.CurrentState(), State::Ended);
}

}  // namespace
