/*
 * Plays small levels built in code through a running scene and checks which connectors pair, when
 * a level counts as solved, and what swaps, taps, the end sequence and the camera then do. A test
 * loads a level, then calls the check or a swap directly or sends taps, and steps frames of 1/60 s
 * to let timed effects run. A swap ends with the same check, which leads back to Idle or on to
 * Solved and, about a second later, Ended. Taps need StartGame first; a direct check also works
 * while the state is Waiting.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "PathFixture.h"
#include "core/GameBase.h"
#include "core/GameOptions.h"
#include "core/GameSound.h"
#include "engine/audio/AudioMixer.h"
#include "engine/camera/CameraFollow.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Selectable.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace {

using Y = BlockLineColor;
using State = GameWorld::State;

// Two blocks side by side that meet with one yellow pair at x = 1.
std::vector<PathLevel::Block> YellowPair() {
    // Cells are 2 apart and connector offsets are block-local, so a's end lies at 0 + 1 and b's at
    // 2 - 1. No end is left over, so the first check finds this level solved.
    return {PathTest::Block("a", 0, 0, {{Y::Yellow, 1, 0}}), PathTest::Block("b", 1, 0, {{Y::Yellow, -1, 0}})};
}

// The material name tells a full block's connector ("Yellow") from an incomplete one's
// ("YellowHalf"). The index follows the order of the connectors given to Block and is not
// range-checked.
std::string MaterialOf(const LevelBlock& b, std::size_t i) { return b.Connectors()[i]->Line->sharedMaterial()->name(); }

TEST_F(PathTest, PairsMatchOnlyTheirOwnColour) {
    // a and b meet in yellow at (1, 0). a's blue end at (0, 1) meets c's yellow one, since c
    // stands at z = 2 and reaches back by 1.
    GameWorld& world = load(Level({Block("a", 0, 0, {{Y::Yellow, 1, 0}, {Y::Blue, 0, 1}}),
                                   Block("b", 1, 0, {{Y::Yellow, -1, 0}}),
                                   Block("c", 0, 1, {{Y::Yellow, 0, -1}})}));
    world.CheckLevelPositon();
    EXPECT_TRUE(world.HasPath(block("a"), *block("a").Connectors()[0]));
    EXPECT_TRUE(world.HasPath(block("b"), *block("b").Connectors()[0]));
    EXPECT_FALSE(world.HasPath(block("a"), *block("a").Connectors()[1]));  // blue met yellow
    EXPECT_FALSE(world.HasPath(block("c"), *block("c").Connectors()[0]));
    EXPECT_EQ(block("a").Status, 0);
    EXPECT_EQ(block("c").Status, 0);
    // b is full itself but paired with the incomplete a: half colours too.
    EXPECT_EQ(block("b").Status, 0);
    EXPECT_EQ(MaterialOf(block("b"), 0), "YellowHalf");
    EXPECT_EQ(MaterialOf(block("a"), 1), "BlueHalf");
    // The 1 in the name is the path key of the spot, x + 100 * z = 1 + 0, and the number after #
    // tells the first connector there from the second.
    EXPECT_EQ(block("a").Connectors()[0]->object().name(), "c: 1 #0");
    EXPECT_EQ(block("b").Connectors()[0]->object().name(), "c: 1 #1");
    EXPECT_EQ(world.CurrentState(), State::Waiting);
    EXPECT_FALSE(world.IsBusy());
}

TEST_F(PathTest, ThirdConnectorAtAKeyIsLeftOutWithAWarning) {
    GameWorld& world = load(Level({Block("a", 0, 0, {{Y::Yellow, 1, 0}}), Block("b", 1, 0, {{Y::Yellow, -1, 0}}),
                                   Block("c", 5, 5, {{Y::Yellow, 0, 0}, {Y::Yellow, 0, 0}})}));
    // Put c's pair onto the a-b spot: its first connector is the third there.
    block("c").transform().setPosition({1.0f, 0.0f, 0.0f});
    // The check works from current world positions, not from the loaded description. A key holds
    // one pair: a and b keep theirs, and c's two connectors, which would have paired with each
    // other at (10, 10), get no path.
    world.CheckLevelPositon();
    EXPECT_TRUE(world.HasPath(block("a"), *block("a").Connectors()[0]));
    EXPECT_TRUE(world.HasPath(block("b"), *block("b").Connectors()[0]));
    EXPECT_FALSE(world.HasPath(block("c"), *block("c").Connectors()[0]));
    EXPECT_EQ(block("c").Status, 0);
    const auto log = logTexts();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Error: Dublicate for c b0: a b1: b"), 2);
}

// A row of n blocks joined by yellow pairs, registered from the far end, so
// that a break at the near end travels back one block a sweep.
PathLevel Chain(int n) {
    std::vector<PathLevel::Block> blocks;
    for (int i = n - 1; i >= 0; --i) {
        std::vector<PathTest::C> cs;
        // Block i stands at x = 2i, so its right end at 2i + 1 is also the left end of block i +
        // 1.
        if (i > 0) cs.push_back({Y::Yellow, -1, 0});
        if (i < n - 1) cs.push_back({Y::Yellow, 1, 0});
        if (i == 0) cs.push_back({Y::Blue, 0, 1});  // never paired: the chain's start is incomplete
        blocks.push_back(PathTest::Block("k" + std::to_string(i), i, 0, cs));
    }
    return PathTest::Level(std::move(blocks));
}

TEST_F(PathTest, DemotionTravelsTenSweepsAlongAChain) {
    // k0 is incomplete by itself, and each sweep takes one more block with it: k1 in the first,
    // k10 in the tenth. Eleven blocks are thus the longest chain of this kind that is demoted
    // whole.
    GameWorld& world = load(Chain(11));
    world.CheckLevelPositon();
    for (int i = 0; i < 11; ++i) EXPECT_EQ(block("k" + std::to_string(i)).Status, 0) << i;
}

TEST_F(PathTest, ChainLongerThanTenSweepsKeepsItsFarEndFull) {
    // Here the ten sweeps end at k10, so k11 and k12 keep Status 1 and the full material. The
    // blocks at 0 still keep the level from being solved.
    GameWorld& world = load(Chain(13));
    world.CheckLevelPositon();
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(block("k" + std::to_string(i)).Status, 0) << i;
    EXPECT_EQ(block("k11").Status, 1);
    EXPECT_EQ(block("k12").Status, 1);
    EXPECT_EQ(MaterialOf(block("k12"), 0), "Yellow");
    EXPECT_EQ(world.CurrentState(), State::Waiting);
}

TEST_F(PathTest, SolvedLevelPlaysItsEndInOrder) {
    PathLevel level = Level(YellowPair());
    level.PreviewRadius = 7.5f;
    level.OnEndHideConn = true;
    level.OnEndHideBase = false;
    level.OnEndZoomOut = false;
    PathLevel::Scenery flag;
    flag.Name = "Flag";
    flag.OnEnd = true;
    level.Sceneries.push_back(flag);
    GameWorld& world = load(level);
    EXPECT_FALSE(engine.scene().findIncludingInactive("Flag")->activeSelf());  // hidden from the first frame
    world.StartGame();
    // LightUpTime is 0 in levels built by the fixture, so the end starts within this call and the
    // asserts below need no frame.
    world.CheckLevelPositon();

    EXPECT_EQ(world.CurrentState(), State::Solved);
    EXPECT_TRUE(world.IsBusy());
    auto* group = engine.scene().findComponent<engine::CameraTargetGroup>();
    EXPECT_FLOAT_EQ(group->members().front().radius, 7.5f);  // set once even without the zoom-out
    engine::Object* confetti = engine.scene().findIncludingInactive("FinalConfetti");
    ASSERT_NE(confetti, nullptr);
    EXPECT_EQ(confetti->transform().parent(), &engine::Camera::main()->object().transform());
    EXPECT_EQ(confetti->transform().localScale(), glm::vec3(3.0f));
    EXPECT_NEAR(confetti->transform().localEulerAngles().z, 30.0f, 1e-3f);
    EXPECT_FALSE(block("a").object().activeSelf());  // hideConn alone: the block goes at once
    EXPECT_TRUE(engine.scene().findIncludingInactive("Flag")->activeSelf());

    // 57 frames (0.95 s) are too early and 6 more (1.05 s) are enough, which puts the end of the
    // level at about one second.
    run(0.95);
    EXPECT_FALSE(GameBase::LevelFinished());
    run(0.1);
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_TRUE(GameBase::LevelSuccess());
    EXPECT_EQ(world.CurrentState(), State::Ended);
}

TEST_F(PathTest, EndFlagsPickTheBlockAnimation) {
    // The base is detached just where both flags are set: the block is switched off at once, which
    // would take a child out of sight with it, while the base still has to sink. Without hideConn
    // the block stays on and the base sinks in place.
    struct Case {
        bool hideConn, hideBase;
        bool blockActive, baseDetached;
    } cases[] = {{true, true, false, true}, {true, false, false, false}, {false, true, true, false}, {false, false, true, false}};
    for (const Case& c : cases) {
        PathLevel level = Level(YellowPair());
        level.OnEndHideConn = c.hideConn;
        level.OnEndHideBase = c.hideBase;
        GameWorld& world = load(level);
        LevelBlock& a = block("a");
        engine::Object* base = a.Base.get();
        // The height must be read before the check, which may start to move the base.
        const float baseY = base->transform().position().y;
        world.CheckLevelPositon();
        EXPECT_EQ(a.object().activeSelf(), c.blockActive) << c.hideConn << c.hideBase;
        EXPECT_EQ(base->transform().parent() == nullptr, c.baseDetached) << c.hideConn << c.hideBase;
        // After 33 frames a hop is in the air. The 108 frames below make 2.35 s in all, by which
        // time a hop has landed and a hidden base has sunk by 1 and been switched off.
        run(0.55);
        if (!c.hideConn && !c.hideBase) {
            EXPECT_GT(a.transform().position().y, 0.01f);  // hopping
        }
        run(1.8);
        if (c.hideBase) {
            EXPECT_FALSE(base->activeSelf());
            EXPECT_NEAR(base->transform().position().y, baseY - 1.0f, 1e-4f);
        } else {
            EXPECT_TRUE(base->activeSelf());
            EXPECT_NEAR(a.transform().position().y, 0.0f, 1e-4f);  // landed where it was
        }
    }
}

TEST_F(PathTest, LevelWithoutConnectorsIsSolvedAtFirstCheckEvenWithoutTargetGroup) {
    // With no connectors there is nothing left unpaired, so the check takes the level as solved.
    GameWorld& world = load(Level({Block("a", 0, 0, {}), Block("b", 1, 0, {})}));
    engine.scene().findComponent<engine::CameraTargetGroup>()->object().destroy();
    step();
    world.CheckLevelPositon();
    EXPECT_EQ(world.CurrentState(), State::Solved);
    EXPECT_NE(engine.scene().findIncludingInactive("FinalConfetti"), nullptr);
    run(1.05);
    EXPECT_TRUE(GameBase::LevelFinished());
}

TEST_F(PathTest, SwapFliesTwoCrossingArcsAndExchangesRestPositions) {
    // Mismatched on purpose, so the check after the swap lets play go on.
    GameWorld& world = load(Level({Block("a", 0, 0, {{Y::Yellow, 1, 0}}), Block("b", 2, 0, {{Y::Blue, 0, 1}})}));
    world.StartGame();
    LevelBlock& a = block("a");
    LevelBlock& b = block("b");
    // The move is counted and a stops being selectable at take-off, not on landing.
    world.SwapBlocks(a, b);
    EXPECT_EQ(world.Moves(), 1);
    EXPECT_EQ(world.CurrentState(), State::Swapping);
    EXPECT_FALSE(a.Selectable()->isActiveAndEnabled());
    float peakA = 0.0f, peakB = 0.0f;
    // All 58 frames (0.97 s) lie within the flight; the 6 after the loop (1.07 s) carry it past
    // landing. Peaks are sampled once a frame and can fall just short of the true top, yet a
    // tolerance of 0.06 still tells 1.8 from 1.5.
    for (int i = 0; i < 58; ++i) {
        step();
        peakA = std::max(peakA, a.transform().position().y);
        peakB = std::max(peakB, b.transform().position().y);
        EXPECT_EQ(world.CurrentState(), State::Swapping);
    }
    EXPECT_NEAR(peakA, 1.8f, 0.06f);
    EXPECT_NEAR(peakB, 1.5f, 0.06f);
    run(0.1);
    EXPECT_EQ(a.StartPosition(), glm::vec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(b.StartPosition(), glm::vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(world.CurrentState(), State::Idle);  // the check ran and play goes on
    EXPECT_TRUE(a.Selectable()->isActiveAndEnabled());
    EXPECT_EQ(a.Status, 0);
}

TEST_F(PathTest, TapsPickSwapAndIgnoreWhatTheyShould) {
    // The ends lie at x = -1, 1, 3 and 5, each alone. Exchanging a and c moves c's end from 5 to 1
    // and a's from -1 to 3, onto b's two.
    GameWorld& world = load(Level({Block("a", 0, 0, {{Y::Blue, -1, 0}}), Block("b", 1, 0, {{Y::Yellow, -1, 0}, {Y::Blue, 1, 0}}),
                                   Block("c", 2, 0, {{Y::Yellow, 1, 0}})}));
    tap("a");
    EXPECT_EQ(world.CurrentState(), State::Waiting);  // nothing picks before Play
    world.StartGame();
    tap("a");
    EXPECT_EQ(world.CurrentState(), State::OnePicked);
    EXPECT_EQ(world.FirstBlock(), &block("a"));
    tap("a");  // the same block again: put back, no swap
    EXPECT_EQ(world.CurrentState(), State::Idle);
    EXPECT_EQ(world.FirstBlock(), nullptr);
    EXPECT_EQ(world.Moves(), 0);
    run(0.5);
    EXPECT_NEAR(block("a").transform().position().y, block("a").StartPosition().y, 1e-4f) << "back at rest";
    tap("a");
    EXPECT_EQ(world.FirstBlock(), &block("a"));
    tap("c");
    EXPECT_EQ(world.CurrentState(), State::Swapping);
    EXPECT_EQ(world.Moves(), 1);
    // A tap in flight is dropped: it neither picks b nor adds a move.
    tap("b");  // during the swap
    EXPECT_EQ(world.Moves(), 1);
    EXPECT_EQ(world.FirstBlock(), nullptr);
    run(1.2);
    // a and c traded places: c's yellow meets b's, b's blue meets a's.
    EXPECT_EQ(world.CurrentState(), State::Solved);
    run(1.1);
    EXPECT_EQ(world.CurrentState(), State::Ended);
    EXPECT_EQ(world.Moves(), 1);
}

// The picked block's rim glows while it is picked, and only then.
TEST_F(PathTest, ThePickedBlockGlowsUntilItIsSetDown) {
    GameWorld& world = load(Level({Block("a", 0, 0, {{Y::Blue, -1, 0}}), Block("b", 1, 0, {{Y::Yellow, -1, 0}}),
                                   Block("c", 2, 0, {{Y::Yellow, 1, 0}})}));
    world.StartGame();
    auto rim = [&](const char* name) {
        engine::Transform* border = block(name).Base->transform().findChild("Border");
        return border->object().getComponent<engine::Renderer>()->sharedMaterial()->name();
    };
    const std::string plain = rim("a");
    tap("a");
    EXPECT_EQ(rim("a"), "PickGlow");
    EXPECT_EQ(rim("b"), plain);
    tap("a");  // put back
    EXPECT_EQ(rim("a"), plain);
    tap("a");
    tap("b");  // the swap sets both down
    EXPECT_EQ(rim("a"), plain);
    EXPECT_EQ(rim("b"), plain);
}

// Every action is heard: the pick, the put-back, the swap, a chain closing, the solution.
TEST_F(PathTest, EveryActionHasItsSound) {
    engine::AudioMixer mixer{48000};
    // The mixer is a local, so the current output must be set back to null before this function
    // returns, or the pointer would outlive it.
    engine::AudioOutput::setCurrent(&mixer);
    std::vector<std::string> heard;
    engine::Subscription ear = GameSound::Played().subscribe([&](const std::string& name, float) { heard.push_back(name); });
    // a-b closed on blue at once; the swap of c and d closes the yellow pair b-c, the level still open at d-e.
    GameWorld& world = load(Level({Block("a", 0, 0, {{Y::Blue, 1, 0}}), Block("b", 1, 0, {{Y::Blue, -1, 0}, {Y::Yellow, 1, 0}}),
                                   Block("d", 2, 0, {{Y::Blue, 1, 0}}), Block("c", 3, 0, {{Y::Yellow, -1, 0}}),
                                   Block("e", 4, 0, {{Y::Yellow, -1, 0}})}));
    world.StartGame();
    tap("c");
    tap("c");
    // The a-b pair was closed from the start, so it adds no PathConnect here; that sound belongs
    // to a pair newly closed by a move.
    EXPECT_EQ(heard, (std::vector<std::string>{"PathPick", "PathPutBack"}));
    heard.clear();
    // c goes from x = 6 to 4, so its end at 3 meets b's yellow, while d's blue lands at 7 on e's
    // yellow and does not pair. The second tap is heard as the swap, not as another pick.
    tap("c");
    tap("d");
    run(1.2);
    EXPECT_EQ(heard, (std::vector<std::string>{"PathPick", "PathSwap", "PathConnect"})) << "b-c closed, d-e still open";
    heard.clear();
    engine::AudioOutput::setCurrent(nullptr);
}

TEST_F(PathTest, SeededMixDealsBlocksOntoTheirOwnPlaces) {
    std::vector<PathLevel::Block> blocks;
    for (int i = 0; i < 6; ++i) blocks.push_back(Block("m" + std::to_string(i), i % 3, i / 3, {}));
    auto layout = [&](std::uint64_t seed) {
        load(Level(blocks, true), seed);
        std::vector<glm::vec3> rest;
        for (int i = 0; i < 6; ++i) rest.push_back(block("m" + std::to_string(i)).StartPosition());
        return rest;
    };
    const auto first = layout(5);
    EXPECT_EQ(layout(5), first);
    std::vector<glm::vec3> places, dealt = first;
    for (const auto& b : blocks) places.push_back(b.Position);
    // Sorting both lists by x, then z, takes out the order of dealing; equal lists then mean that
    // each place went to exactly one block.
    auto order = [](const glm::vec3& l, const glm::vec3& r) { return std::tie(l.x, l.z) < std::tie(r.x, r.z); };
    std::sort(places.begin(), places.end(), order);
    std::sort(dealt.begin(), dealt.end(), order);
    EXPECT_EQ(dealt, places);
    bool anyOther = false;
    // Two seeds may deal the same layout, so one difference is enough. Seed 5 is the one behind
    // first and cannot supply it.
    for (std::uint64_t seed = 1; seed < 6 && !anyOther; ++seed) anyOther = layout(seed) != first;
    EXPECT_TRUE(anyOther);

    // Without the mix, and with one block, everything stays.
    load(Level({Block("solo", 3, 2, {})}, true));
    EXPECT_EQ(block("solo").StartPosition(), glm::vec3(6.0f, 0.0f, 4.0f));
    load(Level(blocks, false), 5);
    EXPECT_EQ(block("m4").StartPosition(), blocks[4].Position);
}

TEST_F(PathTest, CameraIsMirroredOnlyAfterTheListedLevels) {
    auto mirrored = [&](std::uint64_t seed) {
        load(Level(YellowPair()), seed);
        return engine.scene().findComponent<engine::CameraFollow>()->followOffset().z > 0.0f;
    };
    int count = 0;
    // At a chance of 49 in 100, sixty loads without a mirrored one could hardly be luck, so a
    // count of 0 shows that the draw is off.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) count += mirrored(seed) ? 1 : 0;
    EXPECT_EQ(count, 0);  // before start-up every level counts as new

    GameBase::Init();
    GameOptions::Level(30);
    count = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) count += mirrored(seed) ? 1 : 0;
    // 400 * 0.49 = 196, with a standard deviation of about 10, so the margin is three of them. The
    // seeds are fixed, so the draws repeat on each run.
    EXPECT_NEAR(count, 196, 30);  // 49 in 100
    const glm::vec3 offset = engine.scene().findComponent<engine::CameraFollow>()->followOffset();
    EXPECT_GT(offset.y, 0.0f);  // the height is kept

    GameOptions::Level(23);
    count = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) count += mirrored(seed) ? 1 : 0;
    EXPECT_EQ(count, 0);
}

TEST_F(PathTest, BusyWithoutController) {
    // Busy() is static and can be asked with no world loaded; it then answers true.
    EXPECT_TRUE(GameWorld::Busy());
    load(Level(YellowPair()));
    EXPECT_FALSE(GameWorld::Busy());
}

TEST_F(PathTest, EndMoveReachesItsTargetAfterDelayAndTime) {
    PathLevel level = Level(YellowPair());
    PathLevel::Scenery tram;
    tram.Name = "Tram";
    tram.Position = {-5.0f, 0.0f, 0.0f};
    level.Sceneries.push_back(tram);
    // The move finds its object by name. Its last two values add up to 1.5 s, so it is still under
    // way at 1.4 s and done at 1.55 s.
    level.EndMoves.push_back({"Tram", {5.0f, 0.0f, 3.0f}, {0.0f, 90.0f, 0.0f}, 1.0f, 0.5f});
    GameWorld& world = load(level);
    engine::Object& moving = *engine.scene().findIncludingInactive("Tram");
    world.CheckLevelPositon();
    run(0.5);
    EXPECT_NEAR(moving.transform().position().x, -5.0f, 1e-4f);
    run(0.9);
    // The level finishes after about a second while the tram still travels: an end move may
    // outlast the finish and still arrives.
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_LT(moving.transform().position().x, 5.0f - 1e-3f);
    run(0.15);
    EXPECT_NEAR(moving.transform().position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(moving.transform().eulerAngles().y, 90.0f, 1e-2f);
}

}  // namespace
