/*
 * Drags the bomb with scripted finger commands and checks what the player gets to see: lit tiles,
 * the hint, the flash and the camera shake. holdOver() puts the finger down on the bomb, aim()
 * steers it while the finger stays down, and "up" drops it. A "step" follows so that the game can
 * react before anything is checked. Results come partly from the JSON state and partly from the
 * scene objects themselves.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "garden/CameraShake.h"
#include "garden/Field.h"
#include "garden/Garden.h"
#include "garden/HandBomb.h"
#include "ui/UICanvas.h"

namespace {

using nlohmann::json;

// The bomb as a player drags it: the block it would clear lit while held, a
// drop over a crop refused with a shake and a hint, a drop on a free field
// blasting with a flash and a camera shake, its field back to a free field's size.
class BombFeedbackTest : public testsupport::PlayTest {
protected:
    void SetUp() override {
        boot(0, 3, true);  // the endless garden: 5 x 5 with a bomb from the start
        // Puts a crop in the middle of the board, which gives the tests one occupied field to
        // refuse a drop on. Its count of 2 is checked again after the refusal.
        Garden::_instance.get()->SpawnCrop(2, 2, 0, 2);
        run("step 0.5");
        ASSERT_EQ(state()["scene"], "crop-endless");
    }

    static glm::vec2 at(const json& p) { return {p["x"].get<float>(), p["y"].get<float>()}; }
    // Asks for a fresh state on each call, so the answer is never older than the last step. A
    // position off the board gives a null json, which at() cannot turn into a point, so callers
    // must name a field that exists.
    json field(int row, int column) {
        const json s = state();
        for (const json& f : s["board"]["fields"]) {
            if (f["row"] == row && f["column"] == column) return f;
        }
        return json();
    }
    void move(glm::vec2 p) { run("move " + std::to_string(p.x) + " " + std::to_string(p.y)); }

    // Picks the bomb up and drags it until the point straight below it is over the field.
    void holdOver(int row, int column) {
        finger_ = at(state()["bomb"]);
        run("down " + std::to_string(finger_.x) + " " + std::to_string(finger_.y));
        aim(row, column);
    }
    // Steers by feedback: it measures how far the bomb's ground point is from the field and moves
    // the finger by that difference. If the point is 30 to the left, the finger goes 30 to the
    // right. The ground point need not move exactly as far as the finger, so four rounds with a
    // short step between them shrink the remaining error.
    void aim(int row, int column) {
        const glm::vec2 target = at(field(row, column));
        for (int i = 0; i < 4; ++i) {
            finger_ += target - at(state()["bomb"]["ground"]);
            move(finger_);
            run("step 0.05");
        }
    }
    // Kept between calls because aim() moves on from the last position; holdOver() sets it first.
    glm::vec2 finger_{0.0f};

    // Finds the tiles by the start of their name and leaves out those that are inactive, so a
    // hidden tile does not count as lit.
    static std::vector<engine::Object*> litTiles() {
        std::vector<engine::Object*> out;
        for (engine::Object* o : engine::Engine::current().scene().objects()) {
            if (o->name().rfind("BombZone", 0) == 0 && o->activeInHierarchy()) out.push_back(o);
        }
        return out;
    }
    static engine::Color tint(const engine::Object* tile) {
        return tile->getComponent<engine::MeshRenderer>()->sharedMaterial()->color();
    }
};

TEST_F(BombFeedbackTest, HeldBombLightsTheBlockItWouldClearClippedToTheBoard) {
    struct Case {
        int row, column;
        std::size_t tiles;
    };
    holdOver(2, 1);
    // The block is 3 x 3 around the aimed field, cut off at the edges of the 5 x 5 board. At 0,0
    // rows 0-1 and columns 0-1 remain, which makes 4; at 4,2 rows 3-4 and columns 1-3 make 6; 1,3
    // still fits whole with 9. The finger stays down from one case to the next.
    for (const Case& c : {Case{2, 1, 9}, Case{0, 0, 4}, Case{4, 2, 6}, Case{1, 3, 9}}) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        aim(c.row, c.column);
        const auto tiles = litTiles();
        ASSERT_EQ(tiles.size(), c.tiles);
        Garden& g = *Garden::_instance.get();
        for (const engine::Object* tile : tiles) {
            const glm::vec3 p = tile->transform().position();
            // Maps the tile back to the field beneath it, so that the tiles are checked for their
            // place as well as their number.
            const Field* under = g.FieldNear(p);
            ASSERT_NE(under, nullptr);
            EXPECT_LE(std::abs(under->Row - c.row), 1);
            EXPECT_LE(std::abs(under->Column - c.column), 1);
        }
    }
    run("up");
    run("step 0.1");
    EXPECT_TRUE(litTiles().empty()) << "dropped: nothing lit";
}

TEST_F(BombFeedbackTest, ADropOverACropShakesShowsTheHintAndFliesBack) {
    UICanvas& canvas = *UICanvas::_instance.get();
    holdOver(2, 2);
    const auto tiles = litTiles();
    ASSERT_EQ(tiles.size(), 9u);
    int refused = 0;
    // Counts the tiles that are strongly red with little green. Nine are lit, but only the one
    // over the crop may have the refusing colour.
    for (const engine::Object* t : tiles) refused += tint(t).r > 0.9f && tint(t).g < 0.3f;
    EXPECT_EQ(refused, 1) << "the occupied centre shows that the bomb cannot go there";

    run("up");
    run("step 0.1");
    EXPECT_TRUE(canvas.Hint->object().activeInHierarchy());
    EXPECT_EQ(canvas.HintText->text(), HandBomb::kRefusedHint);
    EXPECT_TRUE(litTiles().empty());
    // A refused drop must not use up the bomb or change the crop.
    EXPECT_EQ(Garden::Bombs(), 1);
    EXPECT_EQ(field(2, 2)["crop"]["count"], 2);
    // By now 1.1 seconds have passed since the release, time enough for the flight back; the hint
    // is checked only after another second.
    run("step 1.0");
    const HandBomb& bomb = *session->engine().scene().findComponent<HandBomb>(true);
    EXPECT_LT(glm::distance(bomb.transform().position(), bomb.StartPosition()), 1e-3f) << "back in the hand";
    run("step 1.0");
    EXPECT_FALSE(canvas.Hint->object().activeInHierarchy()) << "the hint goes after a moment";
}

TEST_F(BombFeedbackTest, TheBlastFlashesShakesTheCameraAndItsFieldReturnsToAFreeFieldsSize) {
    holdOver(2, 1);
    // The resting position has to be taken before the release, since the blast moves the camera.
    const glm::vec3 calm = engine::Camera::main()->transform().position();
    run("up");
    // A very short step, so that the flash and the shake are caught while they are still going on.
    run("step 0.02");
    ASSERT_EQ(Garden::Bombs(), 0);
    const CameraShake* shake = engine::Camera::main()->getComponent<CameraShake>();
    ASSERT_NE(shake, nullptr);
    EXPECT_GT(shake->Strength(), 0.0f);
    EXPECT_NE(session->engine().scene().find("Flash"), nullptr);
    EXPECT_GT(glm::distance(engine::Camera::main()->transform().position(), calm), 0.0f) << "shaking";
    run("step 0.1");
    run("step 1.5");
    EXPECT_EQ(session->engine().scene().find("Flash"), nullptr) << "the flash is short";
    EXPECT_LT(glm::distance(engine::Camera::main()->transform().position(), calm), 0.05f) << "the shake is over";
    // Row 2, column 1 was free before the drop, so it must end up empty and at the normal scale of
    // 0.8, with nothing left over from the blast's effect on its size.
    Field* blasted = Garden::_instance.get()->FieldAt(2, 1);
    EXPECT_TRUE(blasted->Empty());
    EXPECT_NEAR(blasted->transform().localScale().x, 0.8f, 1e-3f);
}

}  // namespace
