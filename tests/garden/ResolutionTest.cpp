#include <map>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "support/CropFixture.h"
#include "ui/UICanvas.h"
#include "ui/UIPoints.h"

namespace {

constexpr int kBlue = 0;
constexpr int kYellow = 1;

struct Spawn {
    int row, column, color, count;
};

struct GroupCase {
    const char* name;
    std::vector<Spawn> before;        // crops standing on the board
    std::vector<int> countsAfter;     // counts of (0,0) (0,1) (0,2) (1,2) after a blue pair at (0,0)-(0,1)
    int score;
    int popped;
    bool praise;
};

class ResolutionTest : public CropTest {
protected:
    // Day 4: a 3 x 3 board of two colours with a goal of 20, far from reach.
    void level3() {
        loadCrop(3, 7);
        engine.step(kFrame);
    }
    static bool praiseShown() { return shown(UICanvas::_instance->Amazing.get()); }
    // The first time a crop's view of `count` was showing, sampled every frame.
    static bool viewShown(const Crop& crop, int count) {
        const engine::Object* view = crop.Views[std::size_t(count - 1)].get();
        return view && view->activeSelf();
    }
};

}  // namespace

TEST_F(ResolutionTest, GroupSizeDecidesGrowthScoreCountsAndPraise) {
    const GroupCase cases[] = {
        {"pair alone", {}, {1, 1, -1, -1}, 0, 0, false},
        {"pair and a different colour", {{0, 2, kYellow, 1}}, {1, 1, 1, -1}, 0, 0, false},
        {"group of three", {{0, 2, kBlue, 1}}, {2, 2, 2, -1}, 6, 3, false},
        {"group of four", {{0, 2, kBlue, 1}, {1, 2, kBlue, 1}}, {2, 2, 2, 2}, 8, 4, true},
        // Count 3 pops inside the group, the others grow; all three count.
        {"ripe crop in a group of three", {{0, 2, kBlue, 3}}, {2, 2, 0, -1}, 4, 3, false},
        // A crop at count 2 grows to 3 and scores 3.
        {"grown crop in a group of three", {{0, 2, kBlue, 2}}, {2, 2, 3, -1}, 7, 3, false},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        level3();
        for (const Spawn& s : c.before) garden().SpawnCrop(s.row, s.column, s.color, s.count);
        place(0, 0, kBlue, 0, 1, kBlue);
        EXPECT_EQ(countAt(0, 0), c.countsAfter[0]);
        EXPECT_EQ(countAt(0, 1), c.countsAfter[1]);
        EXPECT_EQ(countAt(0, 2), c.countsAfter[2]);
        EXPECT_EQ(countAt(1, 2), c.countsAfter[3]);
        EXPECT_EQ(GameOptions::LevelScore(), c.score);
        EXPECT_EQ(garden().LevelPopCount, c.popped);
        EXPECT_EQ(garden().GetColorPopNum(GoalColor::Blue), c.popped);
        EXPECT_EQ(praiseShown(), c.praise);
        EXPECT_FALSE(Garden::Busy()) << "the level goes on";
        EXPECT_FALSE(GameBase::LevelFinished());
    }
}

TEST_F(ResolutionTest, TwoColoursResolveBothGroupsOnOneRunningStagger) {
    level3();
    // Blue column 0 and a yellow L around (0,1); the pair is blue (0,0), yellow (0,1).
    garden().SpawnCrop(1, 0, kBlue, 1);
    garden().SpawnCrop(2, 0, kBlue, 1);
    garden().SpawnCrop(0, 2, kYellow, 1);
    garden().SpawnCrop(1, 1, kYellow, 1);
    place(0, 0, kBlue, 0, 1, kYellow);

    EXPECT_EQ(GameOptions::LevelScore(), 12);
    EXPECT_EQ(garden().LevelPopCount, 6);
    EXPECT_EQ(garden().GetColorPopNum(GoalColor::Blue), 3);
    EXPECT_EQ(garden().GetColorPopNum(GoalColor::Yellow), 3);

    // Walking order: blue (0,0) (1,0) (2,0), then yellow (0,1) (0,2) (1,1), 0.1 s apart;
    // each growth ends (new view shown) 0.8 s after its delay.
    const std::vector<std::pair<int, int>> order = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 1}};
    std::map<std::pair<int, int>, float> grewAt;
    float t = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        engine.step(kFrame);
        t += kFrame;
        for (const auto& rc : order) {
            if (!grewAt.count(rc) && viewShown(*cropAt(rc.first, rc.second), 2)) grewAt[rc] = t;
        }
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(grewAt.count(order[k]));
        EXPECT_NEAR(grewAt[order[k]], 0.8f + 0.1f * float(k), kFrame * 1.01f);
    }
}

TEST_F(ResolutionTest, GrownCropsStayAndOnlyATouchingPlacementMatchesThemAgain) {
    level3();
    garden().SpawnCrop(0, 2, kBlue, 1);
    place(0, 0, kBlue, 0, 1, kBlue);
    run(1.5f);
    ASSERT_EQ(GameOptions::LevelScore(), 6);

    // Elsewhere: the grown row is left alone.
    place(2, 0, kYellow, 2, 1, kYellow);
    EXPECT_EQ(countAt(0, 0), 2);
    EXPECT_EQ(countAt(0, 1), 2);
    EXPECT_EQ(countAt(0, 2), 2);
    EXPECT_EQ(GameOptions::LevelScore(), 6);
    EXPECT_EQ(garden().LevelPopCount, 3);
    run(1.5f);

    // Touching it: the whole group of five matches again.
    place(1, 0, kBlue, 1, 1, kBlue);
    EXPECT_EQ(countAt(0, 0), 3);
    EXPECT_EQ(countAt(0, 1), 3);
    EXPECT_EQ(countAt(0, 2), 3);
    EXPECT_EQ(countAt(1, 0), 2);
    EXPECT_EQ(countAt(1, 1), 2);
    EXPECT_EQ(GameOptions::LevelScore(), 6 + 3 * 3 + 2 * 2);
    EXPECT_EQ(garden().LevelPopCount, 8);
}

TEST_F(ResolutionTest, PoppedFieldIsEmptyAtOnceButRaysFindItOnlyAfterThePop) {
    level3();
    garden().SpawnCrop(0, 2, kBlue, 3);
    place(0, 0, kBlue, 0, 1, kBlue);
    Field* popped = field(0, 2);
    ASSERT_TRUE(popped->Empty());
    ASSERT_NE(popped->Crop(), nullptr) << "still playing its pop";

    engine::Object& probe = engine.scene().createObject("Probe");
    probe.transform().setPosition(popped->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
    // (0,2) is third in walking order: its pop starts 0.2 s in and ends 0.8 s later.
    run(0.95f);
    EXPECT_EQ(garden().CheckPosition(probe), nullptr);
    EXPECT_NE(popped->Crop(), nullptr);
    run(0.1f);
    EXPECT_EQ(popped->Crop(), nullptr);
    EXPECT_EQ(garden().CheckPosition(probe), popped);
    EXPECT_TRUE(garden().CheckIfHaveMove());
}

TEST_F(ResolutionTest, PointsLabelAppearsWhenTheGrowthEnds) {
    level3();
    garden().SpawnCrop(0, 2, kBlue, 2);
    place(0, 0, kBlue, 0, 1, kBlue);
    auto labels = [&] {
        std::vector<std::string> out;
        for (UIPoints* p : engine.scene().findComponents<UIPoints>()) out.push_back(p->Label->text());
        return out;
    };
    EXPECT_TRUE(labels().empty()) << "no label when the growth starts";
    // (0,2) grows third: its growth ends 0.2 + 0.8 s after the placement.
    run(0.95f);
    EXPECT_EQ(labels(), (std::vector<std::string>{"+2", "+2"}));
    run(0.1f);
    const auto all = labels();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back(), "+3");
    const UIPoints* last = engine.scene().findComponents<UIPoints>().back();
    const engine::Color blue = garden().GetColorMaterial(kBlue)->color();
    EXPECT_EQ(last->Label->outline(), engine::Color(blue.r * 0.35f, blue.g * 0.35f, blue.b * 0.35f, 1.0f))
        << "white on a rim of the crop's colour";
}

TEST_F(ResolutionTest, GrowthIsCappedAtSix) {
    const std::pair<int, int> cases[] = {{1, 2}, {5, 6}, {6, 6}};
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from);
        level3();
        garden().SpawnCrop(2, 2, kBlue, from);
        field(2, 2)->BuffCrop(0.0f, false);
        EXPECT_EQ(countAt(2, 2), to);
        run(1.0f);
        EXPECT_EQ(countAt(2, 2), to);
    }
}

TEST_F(ResolutionTest, ABoardLeftWithoutTwoNeighbouringFreeFieldsIsLostAtOnce) {
    // A chequer board of the two colours with (2,1) and (2,2) left for the
    // pair, which matches nothing; then nothing is free, or one field that
    // has no free neighbour (no bomb before day 5).
    for (const bool oneLeft : {false, true}) {
        SCOPED_TRACE(oneLeft ? "one isolated free field" : "full board");
        level3();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (r == 2 && (c > 0 || oneLeft)) continue;
                garden().SpawnCrop(r, c, (r + c) % 2, 1);
            }
        }
        GameBase::StartGame();
        ASSERT_FALSE(GameBase::LevelFinished());
        place(2, 1, kYellow, 2, 2, kBlue);
        EXPECT_EQ(garden().LevelPopCount, 0);
        EXPECT_EQ(field(2, 0)->Empty(), oneLeft);
        EXPECT_TRUE(GameBase::LevelFinished()) << "declared right after the placement";
        EXPECT_FALSE(GameBase::LevelSuccess());
        EXPECT_TRUE(Garden::Busy());
        run(1.1f);
        EXPECT_TRUE(shown(UICanvas::_instance->Fail.get()));
        EXPECT_FALSE(shown(UICanvas::_instance->Success.get()));
    }
}

TEST_F(ResolutionTest, CropsStillPoppingCountAsRoomForTheNextPair) {
    level3();
    // Y B Y / B B3 B3 / Y _ _ : the pair fills the board, but its blue group
    // pops the two ripe crops, which leaves room.
    const Spawn board[] = {{0, 0, kYellow, 1}, {0, 1, kBlue, 1}, {0, 2, kYellow, 1}, {1, 0, kBlue, 1},
                           {1, 1, kBlue, 3},   {1, 2, kBlue, 3}, {2, 0, kYellow, 1}};
    for (const Spawn& s : board) garden().SpawnCrop(s.row, s.column, s.color, s.count);
    place(2, 1, kYellow, 2, 2, kBlue);
    EXPECT_EQ(garden().LevelPopCount, 5);
    EXPECT_EQ(countAt(1, 1), 0);
    EXPECT_EQ(countAt(1, 2), 0);
    EXPECT_FALSE(GameBase::LevelFinished());
    EXPECT_FALSE(Garden::Busy());
}

// The group search against a plain flood fill written here: on boards of
// scattered colours (long snakes across rows and columns, popping crops in
// between) it finds and marks exactly the touching crops of one colour.
TEST_F(ResolutionTest, GroupSearchFindsExactlyTheTouchingCropsOfOneColour) {
    for (const int rounds : {0, 10}) {  // the endless board at 5 x 5, then grown to 7 x 7
        Garden& g = freshBoard(0, 4, true);
        for (int round = 1; round <= rounds; ++round) {
            g.LevelPopCount = 10 * round;
            g.DoEndlessMode();
            engine.step(kFrame);
        }
        const int n = g.Size;
        ASSERT_EQ(n, rounds ? 7 : 5);
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << n << " x " << n << ", seed " << seed);
            engine.random().setSeed(seed);
            for (int r = 0; r < n; ++r) {
                for (int c = 0; c < n; ++c) {
                    if (Crop* old = cropAt(r, c)) old->Count = 1;
                    if (!cropAt(r, c)) g.SpawnCrop(r, c, 0, 1);
                    Crop* crop = cropAt(r, c);
                    crop->color = engine.random().range(0, 2);
                    crop->Count = engine.random().range(0, 8) == 0 ? 0 : 1;  // some are popping
                }
            }
            int mark = 1000 * int(seed) + 100 * rounds;
            for (int r = 0; r < n; ++r) {
                for (int c = 0; c < n; ++c) {
                    const int color = cropAt(r, c)->color;
                    ++mark;
                    // The expected group, by breadth-first search over the colours.
                    std::vector<std::vector<bool>> in(std::size_t(n), std::vector<bool>(std::size_t(n), false));
                    std::vector<std::pair<int, int>> queue;
                    if (cropAt(r, c)->Count >= 1) {
                        in[std::size_t(r)][std::size_t(c)] = true;
                        queue.push_back({r, c});
                    }
                    for (std::size_t i = 0; i < queue.size(); ++i) {
                        const auto [qr, qc] = queue[i];
                        for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                            const int nr = qr + dr, nc = qc + dc;
                            if (nr < 0 || nc < 0 || nr >= n || nc >= n || in[std::size_t(nr)][std::size_t(nc)]) continue;
                            const Crop* next = cropAt(nr, nc);
                            if (next->color != color || next->Count < 1) continue;
                            in[std::size_t(nr)][std::size_t(nc)] = true;
                            queue.push_back({nr, nc});
                        }
                    }
                    ASSERT_EQ(g.CheckFor(r, c, color, mark), int(queue.size())) << "from " << r << "," << c;
                    for (int qr = 0; qr < n; ++qr) {
                        for (int qc = 0; qc < n; ++qc) {
                            ASSERT_EQ(cropAt(qr, qc)->Check == mark, in[std::size_t(qr)][std::size_t(qc)])
                                << "from " << r << "," << c << ": crop " << qr << "," << qc;
                        }
                    }
                    EXPECT_EQ(g.CheckFor(r, c, color, mark), 0) << "a marked crop is not found twice";
                }
            }
        }
    }
}
