/*
 * Checks which goals each day sets, the board that comes with them, when a goal counts as reached
 * and what follows a win. Goals that are drawn at random are gathered over many seeds and compared
 * as whole sets, so a value that never turns up fails just like a wrong one. The reach rule is
 * tested by writing goals and counts straight into one board. The win test instead loads the
 * scene, lets a placement reach the goal and steps the clock in fine slices to time each pop and
 * the end of the level.
 */
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "support/CropFixture.h"
#include "ui/UICanvas.h"
#include "ui/UIPoints.h"

namespace {

constexpr int kBlue = 0;
constexpr int kYellow = 1;

class GoalsTest : public CropTest {
protected:
    // The goals as (all, blue, yellow, red).
    static std::array<int, 4> goals(const Garden& g) {
        return {g.GetGoalForColor(GoalColor::All), g.GetGoalForColor(GoalColor::Blue),
                g.GetGoalForColor(GoalColor::Yellow), g.GetGoalForColor(GoalColor::Red)};
    }
};

}  // namespace

TEST_F(GoalsTest, FirstFourDaysHaveFixedGoalsOnASmallTwoColourBoardWithoutBomb) {
    // Indexed by level, in the order all, blue, yellow, red; a 0 means that colour has no goal.
    // Day 1, for example, asks for 9 blue and 9 yellow but sets no overall count.
    const std::array<int, 4> expected[] = {{10, 0, 0, 0}, {0, 9, 9, 0}, {0, 9, 0, 0}, {20, 0, 0, 0}};
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        Garden& g = freshBoard(level, 5);
        EXPECT_EQ(goals(g), expected[level]);
        EXPECT_EQ(g.Size, 3);
        EXPECT_EQ(g.MaxColors, 2);
        EXPECT_EQ(Garden::Bombs(), 0);
        EXPECT_EQ(g.Fields.Count(), 9);
    }
}

TEST_F(GoalsTest, LaterDaysDrawEveryGoalOfTheirRowAndNothingElse) {
    using Column = std::set<int>;
    // An empty column means the goal is 0 for every seed, while a 0 inside a filled column means
    // the draw may also leave that goal out.
    struct Row {
        int level;
        std::array<Column, 4> allowed;  // all, blue, yellow, red
    };
    const Row rows[] = {
        {4, {Column{}, {5, 10, 15}, {0, 4, 8}, {0, 3, 6, 9}}},                 // mod 6 = 4
        {5, {Column{20, 30, 40}, {0, 6, 12, 18}, {0, 4, 8, 12}, {0, 5, 10, 15}}},  // 5
        {6, {Column{15, 20, 25}, {}, {}, {}}},                                 // 0
        {7, {Column{10}, {}, {3, 6}, {}}},                                     // 1
        {8, {Column{}, {4, 8}, {4, 8}, {}}},                                   // 2
        {9, {Column{20, 30}, {0, 5, 10}, {0, 4, 8}, {}}},                      // 3
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        std::array<Column, 4> seen;
        std::set<int> sizes;
        // The sets must match exactly, so there have to be enough seeds for each listed value to
        // come up at least once. A change to a day's possible draws needs the same change in its
        // row.
        for (std::uint64_t seed = 1; seed <= 120; ++seed) {
            Garden& g = freshBoard(row.level, seed);
            const auto drawn = goals(g);
            for (int k = 0; k < 4; ++k) seen[std::size_t(k)].insert(drawn[std::size_t(k)]);
            sizes.insert(g.Size);
            EXPECT_EQ(g.MaxColors, 3);
            EXPECT_EQ(Garden::Bombs(), 1);
            EXPECT_EQ(g.GetGoalForColor(GoalColor::Green), 0);
        }
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const Column& allowed = row.allowed[std::size_t(k)];
            EXPECT_EQ(seen[std::size_t(k)], allowed.empty() ? Column{0} : allowed);
        }
        EXPECT_EQ(sizes, (std::set<int>{3, 4}));
    }
}

TEST_F(GoalsTest, DayTwoStartsWithARipeYellowCropThatPopsInItsFirstMatch) {
    Garden& g = board(2, 3);
    ASSERT_NE(cropAt(1, 1), nullptr);
    EXPECT_EQ(cropAt(1, 1)->color, kYellow);
    EXPECT_EQ(countAt(1, 1), 3);
    EXPECT_EQ(g.Fields.Count(), 9);

    // The pair touches the ripe centre crop, which makes a yellow group of three. The two placed
    // crops grow to 2, while the centre, already at 3, pops and leaves its field at 0. All three
    // count towards the yellow goal.
    place(0, 0, kYellow, 0, 1, kYellow);
    EXPECT_EQ(countAt(1, 1), 0);
    EXPECT_EQ(countAt(0, 0), 2);
    EXPECT_EQ(countAt(0, 1), 2);
    EXPECT_EQ(g.GetColorPopNum(GoalColor::Yellow), 3);
    EXPECT_EQ(GameOptions::LevelScore(), 4);
}

TEST_F(GoalsTest, EverySixthDayLosesOneFieldOnlyOnAFourByFourBoard) {
    // Collected so that the check after the loop proves both board sizes came up; otherwise the 4
    // x 4 branch could be skipped without notice.
    std::set<int> sizes;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Garden& g = freshBoard(6, seed);
        sizes.insert(g.Size);
        if (g.Size == 3) {
            EXPECT_EQ(g.Fields.Count(), 9);
            continue;
        }
        ASSERT_EQ(g.Size, 4);
        EXPECT_EQ(g.Fields.Count(), 15);
        engine.step(kFrame);  // the physics world sees the board as it now stands
        engine::Object& probe = engine.scene().createObject("Probe");
        int inactive = 0;
        // The flag makes the search include inactive objects. The lost field is switched off
        // rather than destroyed, so a plain search would miss it.
        for (Field* f : engine.scene().findComponents<Field>(true)) {
            if (!f->object().activeSelf()) {
                ++inactive;
                EXPECT_EQ(g.FieldAt(f->Row, f->Column), nullptr) << "forgotten by the board";
                // Nor found where it stood: not by the hand's and the bomb's
                // downward ray, nor by the bomb's nearest-field lookup.
                const glm::vec3 spot = f->transform().position();
                probe.transform().setPosition(spot + glm::vec3(0.0f, 1.0f, 0.0f));
                EXPECT_EQ(g.CheckPosition(probe), nullptr) << f->Row << "," << f->Column;
                EXPECT_EQ(g.FieldNear(spot), nullptr) << f->Row << "," << f->Column;
            }
        }
        EXPECT_EQ(inactive, 1);
        // The same lookups do find a field that stands.
        for (Field* f : engine.scene().findComponents<Field>()) {
            const glm::vec3 spot = f->transform().position();
            probe.transform().setPosition(spot + glm::vec3(0.0f, 1.0f, 0.0f));
            EXPECT_EQ(g.CheckPosition(probe), f);
            EXPECT_EQ(g.FieldNear(spot), f);
        }
    }
    EXPECT_EQ(sizes, (std::set<int>{3, 4}));
}

TEST_F(GoalsTest, GoalReachWeighsTheAllColourCountAndEveryColourGoalAboveZero) {
    struct Case {
        const char* name;
        int goalAll;
        // Keys are colour indices: 0 blue, 1 yellow, 2 red. In the row "all met, red short" the
        // count of 25 passes 20, but 2 red against a goal of 3 still holds the result at false.
        std::map<int, int> goalColor;
        int popped;
        std::map<int, int> poppedColor;
        bool endless;
        bool reached;
    };
    const Case cases[] = {
        {"all: one short", 10, {}, 9, {}, false, false},
        {"all: exactly", 10, {}, 10, {{kBlue, 10}}, false, true},
        {"colours: yellow one short", 0, {{0, 9}, {1, 9}}, 30, {{0, 20}, {1, 8}}, false, false},
        {"colours: both met, all count irrelevant", 0, {{0, 9}, {1, 9}}, 18, {{0, 9}, {1, 9}}, false, true},
        {"colour goal 0 is no goal", 20, {{0, 0}, {1, 0}}, 20, {}, false, true},
        {"all met, red short", 20, {{2, 3}}, 25, {{2, 2}}, false, false},
        {"goals beyond red are not weighed", 0, {{3, 5}}, 0, {}, false, true},
        {"endless never reaches", 10, {}, 50, {{0, 50}}, true, false},
    };
    // One board serves all cases because the loop overwrites both goals, both counts and the
    // endless flag before each check, so no case depends on the one before.
    Garden& g = board(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.GoalPopCount = c.goalAll;
        g.GoalPopColor = c.goalColor;
        g.LevelPopCount = c.popped;
        g.LevelPopColor = c.poppedColor;
        g.EndlessMode = c.endless;
        EXPECT_EQ(g.CheckGoalReach(), c.reached);
        EXPECT_EQ(g.GetColorPopNum(GoalColor::All), c.popped);
        EXPECT_EQ(g.GetGoalForColor(GoalColor::Green), 0);
    }
}

TEST_F(GoalsTest, WinPopsEveryCropInRowMajorOrderAndEndsTheLevelLater) {
    loadCrop(0, 11);
    engine.step(kFrame);
    GameBase::StartGame();
    Garden& g = garden();
    // This crop completes a blue row of three with the pair placed below. The two yellow ones
    // touch neither it nor each other, so they take no part in the match and can only go through
    // the win's own clearing.
    g.SpawnCrop(0, 2, kBlue, 1);
    g.SpawnCrop(1, 1, kYellow, 2);
    g.SpawnCrop(2, 2, kYellow, 1);
    g.LevelPopCount = 8;  // the group of three below reaches the goal of 10
    int goesOn = 0;
    auto sub = Garden::OnFinishCheck.subscribe([&] { ++goesOn; });
    float endedAt = -1.0f;
    float t = 0.0f;
    // The callback copies t from inside engine.step, before the loop advances it, so endedAt can
    // read one slice low. The tolerance of one and a half slices allows for that.
    auto end = GameBase::GameEnd.subscribe([&] { endedAt = t; });

    place(0, 0, kBlue, 0, 1, kBlue);
    EXPECT_EQ(g.LevelPopCount, 11);
    EXPECT_TRUE(shown(UICanvas::_instance->Amazing.get())) << "the win praises";
    EXPECT_TRUE(Garden::Busy());
    EXPECT_EQ(goesOn, 0);
    // The fields read as empty at once, although their crops stay alive until their slots come,
    // which is why cropAt can still fetch them below.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(field(r, c)->Empty());
    }

    // Every field takes a 0.01 s slot in row-major order, free ones included.
    std::map<int, engine::Handle<Crop>> crops;
    // The key is row * 3 + column, so 4 is (1,1) and 8 is (2,2); it is also the number of the
    // field's time slot.
    for (int k : {0, 1, 2, 4, 8}) crops[k] = cropAt(k / 3, k % 3);
    std::map<int, float> goneAt;
    // Four slices fit into one 0.01 s slot. The tolerance of 1.5 slices is 0.00375 s, fine enough
    // to tell neighbouring slots apart: key 4 is due at 0.84 s and key 8 at 0.88 s.
    constexpr float kDt = 0.0025f;
    while (t < 2.0f) {
        engine.step(kDt);
        t += kDt;
        for (auto& [k, crop] : crops) {
            // The handle turns false once its crop is destroyed; only the first slice that sees
            // this is recorded.
            if (!goneAt.count(k) && !crop) goneAt[k] = t;
        }
    }
    for (auto& [k, crop] : crops) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(goneAt.count(k));
        EXPECT_NEAR(goneAt[k], 0.8f + 0.01f * float(k), kDt * 1.5f);
    }
    EXPECT_NEAR(endedAt, 1.5f, kDt * 1.5f);
    EXPECT_TRUE(GameBase::LevelSuccess());
    EXPECT_EQ(goesOn, 0) << "the hand is not called back";
    const auto evs = events();
    ASSERT_FALSE(evs.empty());
    EXPECT_EQ(evs.back()["status"], "complete");
    EXPECT_EQ(evs.back()["score"], 11);

    // A pop makes no points label, not even for a crop popped while it grew.
    for (UIPoints* p : engine.scene().findComponents<UIPoints>(true)) EXPECT_NE(p->Label->text(), "+0");
}
