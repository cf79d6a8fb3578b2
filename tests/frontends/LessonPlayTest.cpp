/*
 * Plays the garden's tutorial hints through scripted commands and checks, from the state's JSON,
 * which hint is up, when it gives way and whether it has been recorded. Each test boots a level,
 * steps until a hint can appear, then acts with down, move, step, up or press. Positions are read
 * from the reported state, so the tests hold no screen coordinates of their own. Store keys such
 * as HintDrag carry what was learnt across scene loads, which is how a test tells a hint that has
 * ended from one that stays away for good.
 */
#include <string>

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "core/GameOptions.h"
#include "engine/scene/Engine.h"
#include "garden/CropScene.h"
#include "garden/Garden.h"
#include "garden/GardenHints.h"

namespace {

using nlohmann::json;

// The garden's first lessons, played through the scripted-play commands as a
// new player meets them.
class LessonTest : public testsupport::PlayTest {
protected:
    // Gives a copy of the field, or a null json when no field has that row and column. Callers
    // read x and y straight from the result, so ask only for cells on the board.
    static json fieldAt(const json& s, int row, int column) {
        for (const json& f : s["board"]["fields"]) {
            if (f["row"] == row && f["column"] == column) return f;
        }
        return json();
    }
    // The pointer leads into s, so s must outlive it. Passing a temporary state() is fine only
    // where the result is just compared with nullptr.
    static const json* button(const json& s, const std::string& name) {
        for (const json& b : s["buttons"]) {
            if (b["name"] == name) return &b;
        }
        return nullptr;
    }
    static std::string hintName(const json& s) { return s["hint"].is_null() ? "" : s["hint"]["name"].get<std::string>(); }

    // Grabs the pair and moves it, by what the screen shows, until its crops
    // cover the fields (row, 0) and (row + 1, 0); the finger stays down.
    void holdPairOver(int row) {
        json s = state();
        const json a = fieldAt(s, row, 0), b = fieldAt(s, row + 1, 0);
        // The pair is steered by the point midway between its two crops, so the target is the
        // point midway between the two fields.
        const double tx = (a["x"].get<double>() + b["x"].get<double>()) / 2;
        const double ty = (a["y"].get<double>() + b["y"].get<double>()) / 2;
        double fx = s["hand"]["x"], fy = s["hand"]["y"];
        run("down " + std::to_string(fx) + " " + std::to_string(fy));
        run("step 0.05");
        // Each pass moves the finger by the distance the pair's middle still lacks, so the offset
        // between finger and crops need not be known. With the target at x 300, the pair's middle
        // at 260 and the finger at 250, the finger goes to 290. Further passes take up what
        // remains if the pair lags or its offset changes.
        for (int i = 0; i < 8; ++i) {
            s = state();
            const double cx = (s["hand"]["left"]["x"].get<double>() + s["hand"]["right"]["x"].get<double>()) / 2;
            const double cy = (s["hand"]["left"]["y"].get<double>() + s["hand"]["right"]["y"].get<double>()) / 2;
            fx += tx - cx;
            fy += ty - cy;
            run("move " + std::to_string(fx) + " " + std::to_string(fy));
            run("step 0.05");
        }
    }
};

TEST_F(LessonTest, TheDragLessonShowsOnceMakesWayForThePairAndLeadsToTheMatchLesson) {
    boot(0, 3);
    run("step 1.6");
    json s = state();
    ASSERT_EQ(hintName(s), "drag") << s["hint"].dump();
    const json* skip = button(s, "LessonSkip");
    ASSERT_NE(skip, nullptr) << "the lesson can be skipped";
    // The skip button's rectangle stands for the card's extent. Screen y grows downwards, so y + h
    // is its lower edge. With a lower edge of 550, a crop centred at 595 passes, as 595 - 40 =
    // 555, while one at 585 does not.
    const double cardBottom = (*skip)["rect"]["y"].get<double>() + (*skip)["rect"]["h"].get<double>();
    const double cardTop = (*skip)["rect"]["y"].get<double>();
    for (const char* side : {"left", "right"}) {
        EXPECT_GT(s["hand"][side]["y"].get<double>() - 40.0, cardBottom) << side << " crop under the card";
    }
    for (const json& f : s["board"]["fields"]) EXPECT_LT(f["y"].get<double>(), cardTop) << "a field under the card";

    holdPairOver(0);
    s = state();
    EXPECT_EQ(hintName(s), "drag") << "still to learn until the pair lands";
    EXPECT_EQ(button(s, "LessonSkip"), nullptr) << "the card makes way while the pair is held";
    // One lit field for each crop of the pair, (0, 0) and (1, 0).
    EXPECT_EQ(s["board"]["landing"].size(), 2u);
    run("up");
    run("step 1.0");
    s = state();
    EXPECT_EQ(hintName(s), "match");
    const double now = session->engine().time().time;
    // The engine must ask for its next frame no later than the moment the words run out. A host
    // that sleeps until nextChange would otherwise leave them on screen too long.
    EXPECT_LE(session->engine().frameDemand().nextChange, now + GardenHints::kShowSeconds) << "stepped when the words go";
    EXPECT_TRUE(session->store().getInt("HintDrag") > 0);
    EXPECT_TRUE(session->store().getInt("HintMatch") > 0);
    run("step 5.0");
    s = state();
    EXPECT_NE(hintName(s), "match") << "a lesson in words goes by itself";
    // Then the padlock beside the hand is explained, once.
    EXPECT_EQ(hintName(s), "lock");
    // The key is already set while the hint is still up, so a lesson in words is recorded when it
    // shows and not when it ends.
    EXPECT_TRUE(session->store().getInt("HintLock") > 0);
    run("step 5.1");
    EXPECT_EQ(hintName(state()), "");
}

TEST_F(LessonTest, GotItSkipsALessonForGood) {
    boot(0, 3);
    run("step 1.6");
    ASSERT_EQ(hintName(state()), "drag");
    ASSERT_TRUE(run("press LessonSkip")["ok"]);
    run("step 0.1");
    EXPECT_EQ(hintName(state()), "");
    EXPECT_TRUE(session->store().getInt("HintDrag") > 0);

    // The day loaded again (as Retry does), on the same store: learnt.
    session->engine().loadScene(kCropScene);
    run("step 1.6");
    json s = state();
    // A dealt pair proves that the scene got as far as the drag lesson needs, so the missing hint
    // below comes from the stored key and not from an unready scene.
    EXPECT_FALSE(s["hand"]["pair"].empty());
    EXPECT_EQ(hintName(s), "");
}

// A player who has learnt the drag and the match meets the later lessons.
class LaterLessonTest : public LessonTest {
protected:
    // The keys are set after boot, then the scene is loaded again so that it starts with them in
    // place. The 1.6 s is the same wait after which a new player sees the drag lesson, so an empty
    // hint afterwards means that the early lessons really stay away.
    void bootLearnt(int level) {
        boot(level, 3);
        GameOptions::SetBool("HintDrag", true);
        GameOptions::SetBool("HintMatch", true);
        GameOptions::SetBool("HintLock", true);
        session->engine().loadScene(kCropScene);
        run("step 1.6");
    }
};

TEST_F(LaterLessonTest, TheFirstRipeCropIsExplainedOnce) {
    bootLearnt(0);
    EXPECT_EQ(hintName(state()), "");
    // The crop is put straight on the board, so the hint's cause does not depend on which pairs
    // the seed deals.
    Garden::_instance->SpawnCrop(1, 1, 0, 3);
    run("step 0.1");
    EXPECT_EQ(hintName(state()), "ripe");
    EXPECT_TRUE(session->store().getInt("HintRipe") > 0);
    run("step 5.0");
    EXPECT_EQ(hintName(state()), "");
}

TEST_F(LaterLessonTest, TheFirstBombDayShowsTheBombsDragUntilTheBombIsUsed) {
    // Level indexes start at 0, so 4 is day 5, the first with a bomb on offer.
    bootLearnt(4);
    json s = state();
    ASSERT_TRUE(s["bomb"]["shown"]);
    EXPECT_EQ(hintName(s), "bomb");
    const json target = fieldAt(s, 1, 1);
    run("down " + std::to_string(s["bomb"]["x"].get<double>()) + " " + std::to_string(s["bomb"]["y"].get<double>()));
    run("step 0.05");
    EXPECT_EQ(button(state(), "LessonSkip"), nullptr) << "the card makes way while the bomb is held";
    // Bring the bomb's ground point onto the field, as the screen shows it.
    double fx = s["bomb"]["x"], fy = s["bomb"]["y"];
    // The same correction as in holdPairOver, but steered by the bomb's ground point, since that
    // and not the drawn bomb has to reach the field. The target was read before the press and
    // stays fixed, while the ground point is read anew on each pass.
    for (int i = 0; i < 8; ++i) {
        const json now = state();
        fx += target["x"].get<double>() - now["bomb"]["ground"]["x"].get<double>();
        fy += target["y"].get<double>() - now["bomb"]["ground"]["y"].get<double>();
        run("move " + std::to_string(fx) + " " + std::to_string(fy));
        run("step 0.05");
    }
    run("up");
    run("step 2.0");
    s = state();
    EXPECT_EQ(s["board"]["bombs"], 0) << "the bomb went off";
    EXPECT_EQ(hintName(s), "");
    EXPECT_TRUE(session->store().getInt("HintBomb") > 0);
}

}  // namespace
