#include <array>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "MiniPuzzleFixture.h"
#include "engine/input/Selectable.h"
#include "engine/tween/TweenManager.h"
#include "engine/scene/Random.h"
#include "minipuzzles/Cylinder.h"
#include "minipuzzles/CylinderCheck.h"
#include "minipuzzles/CylinderSide.h"
#include "minipuzzles/LockGame.h"

namespace {

class LockTest : public MiniPuzzleTest {
protected:
    // A bare dial with `faces` empty faces (none when 0), showing `selected`.
    Cylinder& dial(int faces, int selected, float x = 0.0f) {
        engine::Engine::ConstructionScope scope(engine);
        engine::Object& o = engine.scene().createObject("Dial");
        o.transform().setLocalPosition({x, 0, 0});
        auto& d = o.addComponent<Cylinder>();
        d.Selected = selected;
        d.Angle = faces ? 360.0f / float(faces) : 45.0f;
        for (int i = 0; i < faces; ++i) {
            d.CylinderSides.emplace_back(&engine.scene().createObject("Face", &o).addComponent<CylinderSide>());
        }
        return d;
    }
    // A bare lock of `count` dials at x = 0, 1, 2..., each showing selected[i].
    CylinderCheck& lock(const std::vector<int>& selected) {
        std::vector<Cylinder*> dials;
        for (std::size_t i = 0; i < selected.size(); ++i) dials.push_back(&dial(6, selected[i], float(i)));
        engine::Engine::ConstructionScope scope(engine);
        auto& check = engine.scene().createObject("Lock").addComponent<CylinderCheck>();
        for (Cylinder* d : dials) check.Cylinders.emplace_back(d);
        return check;
    }
    // A bare scene has no selector or camera: the tap goes through the dial's own selectable.
    void tap(Cylinder& d) {
        d.getComponent<engine::Selectable>()->select(engine::Finger{});
        d.getComponent<engine::Selectable>()->deselect();
    }
    std::vector<Cylinder*> sceneDials() {
        std::vector<Cylinder*> out;
        const CylinderCheck* check = engine.scene().findComponent<CylinderCheck>();
        for (const auto& h : check->Cylinders) out.push_back(h.get());
        return out;
    }
    // The face whose outside looks most toward the camera.
    int frontFace(const Cylinder& d) {
        const glm::vec3 toCamera = glm::normalize(engine::Camera::main()->transform().position() - d.transform().position());
        int best = -1;
        float bestDot = -2.0f;
        for (std::size_t i = 0; i < d.CylinderSides.size(); ++i) {
            const CylinderSide* side = d.CylinderSides[i].get();
            const glm::vec3 out = glm::normalize(side->transform().rotation() * glm::vec3(0, 0, -1));
            if (glm::dot(out, toCamera) > bestDot) {
                bestDot = glm::dot(out, toCamera);
                best = int(i);
            }
        }
        return best;
    }
};

TEST_F(LockTest, ATapTurnsOneFaceWrapsAndIgnoresTapsWhileTurning) {
    Cylinder& d = dial(4, 3);
    const glm::quat before = d.transform().rotation();
    tap(d);
    EXPECT_EQ(d.Selected, 0);  // after the last face comes the first
    EXPECT_TRUE(d.Busy());
    run(0.4f);
    tap(d);  // mid-turn: ignored
    EXPECT_EQ(d.Selected, 0);
    run(0.42f);
    EXPECT_FALSE(d.Busy());
    EXPECT_TRUE(engine::Log::instance().memory().contains("Selected: 0"));
    // A quarter turn back about the world x axis, settled.
    const glm::quat turned = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)) * before;
    EXPECT_GT(std::abs(glm::dot(d.transform().rotation(), turned)), 0.9999f);
    tap(d);
    EXPECT_EQ(d.Selected, 1);
}

TEST_F(LockTest, ADialWithoutFacesCountsUp) {
    Cylinder& d = dial(0, 0);
    for (int expected = 1; expected <= 3; ++expected) {
        tap(d);
        EXPECT_EQ(d.Selected, expected);
        run(0.85f);
    }
}

TEST_F(LockTest, OpensInTheFirstFrameWhenAlreadySetAndMergesOnce) {
    CylinderCheck& check = lock({0, 2, 5, 3, 4, 1, 0, 1, 2});
    std::vector<glm::vec3> start;
    for (const auto& h : check.Cylinders) start.push_back(h->transform().localPosition());
    engine.step(kFrame);
    EXPECT_TRUE(check.Merged());
    EXPECT_EQ(engine.tweens().activeCount(), 9u);  // three shrink, six slide
    check.DoMerge();  // does nothing: the tweens are not started twice
    EXPECT_EQ(engine.tweens().activeCount(), 9u);
    run(0.85f);
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(check.Cylinders[std::size_t(i)]->transform().localScale(), glm::vec3(0.0f)) << i;
    EXPECT_EQ(check.Cylinders[0]->transform().localPosition(), start[0]);  // the slide waits 1 s
    run(1.0f);
    for (int i = 0; i < 9; ++i) {
        const glm::vec3 moved = check.Cylinders[std::size_t(i)]->transform().localPosition() - start[std::size_t(i)];
        const float expected = i < 3 ? 1.5f : i > 5 ? -1.5f : 0.0f;
        EXPECT_NEAR(moved.x, expected, 1e-4f) << i;
        EXPECT_NEAR(moved.y, 0.0f, 1e-6f) << i;
    }
}

TEST_F(LockTest, TheCheckReadsTheMiddleDialsInOrder) {
    struct Case {
        std::vector<int> selected;
        bool opens;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 3, 4, 1, 0, 0, 0}, true},
        {{0, 0, 0, 3, 4, 2, 0, 0, 0}, false},
        {{0, 0, 0, 4, 3, 1, 0, 0, 0}, false},
        {{0, 0, 0, 3, 0, 1, 0, 0, 0}, false},  // both ends right, the middle dial wrong
        {{3, 4, 1, 0, 0, 0, 0, 0, 0}, false},
        {{0, 0, 0, 3, 4, 1}, true},  // six dials: the check runs, only the middle group shrinks
        {{0, 0, 0, 3, 4}, false},    // too short to hold the combination: stays shut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.selected));
        CylinderCheck& check = lock(c.selected);
        engine.step(kFrame);
        EXPECT_EQ(check.Merged(), c.opens);
        run(2.0f);
        for (const auto& h : check.Cylinders) h->object().destroy();
        check.object().destroy();
        engine.step(0.0f);
    }
}

// Scripted play: the lock scene opened by taps at the dials' screen points;
// then the praise and "Play again", which deals a shut lock again.
TEST_F(LockTest, ScriptedPlayOpensTheLockAndPlaysAgain) {
    load("lock");
    EXPECT_EQ(engine::GlobalShaderValues::getColor("_GlobalTint").a, 0.7f);  // night while shut
    nlohmann::json s = state();
    ASSERT_EQ(s["lock"]["dials"].size(), 9u);
    EXPECT_FALSE(s["lock"]["merged"].get<bool>());
    for (Cylinder* d : sceneDials()) EXPECT_EQ(frontFace(*d), d->Selected) << d->object().name();

    for (int i = 3; i <= 5; ++i) {
        const int want = LockGame::kCombination[std::size_t(i - 3)];
        for (int turns = 0; turns < 6; ++turns) {
            s = state();
            const auto& d = s["lock"]["dials"][std::size_t(i)];
            if (d["selected"] == want || s["lock"]["merged"].get<bool>()) break;
            scriptedTap(d);
            command("step 0.85");
        }
    }
    s = state();
    EXPECT_TRUE(s["lock"]["merged"].get<bool>());
    for (Cylinder* d : sceneDials()) EXPECT_EQ(frontFace(*d), d->Selected) << d->object().name();
    EXPECT_EQ(engine::GlobalShaderValues::getColor("_GlobalTint"), engine::Color(0.0f));  // daylight
    EXPECT_FALSE(command("press PlayAgain")["ok"].get<bool>());  // not until the dials have closed up

    command("step 1.9");
    s = state();
    EXPECT_TRUE(s["lock"]["shown"].get<bool>());
    const auto& dials = s["lock"]["dials"];
    EXPECT_EQ(dials[4]["scale"], nlohmann::json::array({0.0, 0.0, 0.0}));
    EXPECT_EQ(dials[0]["position"], nlohmann::json::array({-2.5, 0.0, 0.0}));
    EXPECT_EQ(dials[8]["position"], nlohmann::json::array({2.5, 0.0, 0.0}));
    EXPECT_TRUE(std::find(s["canvas"]["shown"].begin(), s["canvas"]["shown"].end(), "Amazing") != s["canvas"]["shown"].end());

    ASSERT_TRUE(command("press PlayAgain")["ok"].get<bool>());
    command("step 0.1");
    s = state();
    EXPECT_FALSE(s["lock"]["merged"].get<bool>());
    EXPECT_EQ(engine::GlobalShaderValues::getColor("_GlobalTint").a, 0.7f);
}

TEST_F(LockTest, StartFacesNeverOpenTheLock) {
    // One deal in 216 draws the combination: enough seeds that a few dozen
    // do, and every one of those must still be dealt shut.
    int drawnOpen = 0;
    for (std::uint64_t seed = 1; seed <= 10000; ++seed) {
        engine::Random plain(seed);
        std::array<int, 9> drawn{};
        for (int& f : drawn) f = plain.range(0, 6);
        const bool wouldOpen = drawn[3] == 3 && drawn[4] == 4 && drawn[5] == 1;
        drawnOpen += wouldOpen ? 1 : 0;

        engine::Random random(seed);
        const auto faces = LockGame::StartFaces(random, 6);
        for (int f : faces) ASSERT_TRUE(f >= 0 && f < 6);
        EXPECT_FALSE(faces[3] == 3 && faces[4] == 4 && faces[5] == 1) << seed;
        if (!wouldOpen) {
            EXPECT_EQ(faces, drawn) << seed << ": a shut deal is kept as drawn";
        }
    }
    EXPECT_GT(drawnOpen, 20);
}

TEST_F(LockTest, LeavingTheSceneClearsItsTint) {
    load("lock");
    EXPECT_GT(engine::GlobalShaderValues::getColor("_GlobalTint").a, 0.0f);
    load("towers");
    EXPECT_EQ(engine::GlobalShaderValues::getColor("_GlobalTint"), engine::Color(0.0f));
}

}  // namespace
