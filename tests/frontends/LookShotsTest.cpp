/*
 * Stages moments of the garden and saves them as PNG files from a hidden window, asserting little
 * beyond that the window opens and the files are written. A test first boots or plays a level,
 * then calls open() to tie a window to that session's engine, then alternates scripted steps with
 * shots. The window does not step the engine itself, so game time moves through the run commands
 * and each shot shows a chosen instant. The last test opens no window and prints object activity
 * instead.
 */
#if HARVEST_HAS_WINDOW

// Pictures of the crop scene's moments for a person to judge (growth
// stages, a pop mid-burst, the bomb's highlight and blast, the counters, the
// end panels). Not part of the suite: run
//     HARVEST_SHOTS=/tmp/shots build/tests/test_frontends --gtest_also_run_disabled_tests --gtest_filter='LookShots.*'

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "WindowTestSupport.h"
#include "garden/Field.h"
#include "garden/Garden.h"
#include "frontends/window/WindowApp.h"

namespace {

using nlohmann::json;

class LookShots : public testsupport::PlayTest {
protected:
    // Call it after boot or playUntil, because the window app is built on the engine of the
    // session at hand. A further call replaces the app, which is what a test needs after playing
    // another level.
    void open() {
        ASSERT_TRUE(windowtest::OffscreenGl::get().ok());
        app = std::make_unique<frontend::WindowApp>(session->engine());
        frontend::WindowRunOptions o;
        o.window.hidden = true;
        o.window.vsync = false;
        o.fixedStep = true;
        o.sound = false;
        // Leaves time to the step commands. If the window stepped the engine too, the delays
        // between shots would no longer be those written in the tests.
        o.stepsEngine = false;
        ASSERT_EQ(app->open(o), frontend::WindowOpenResult::Opened);
    }
    void TearDown() override { app.reset(); }
    void shot(const std::string& name) {
        const char* dir = std::getenv("HARVEST_SHOTS");
        ASSERT_TRUE(app->saveScreenshotNow(std::string(dir ? dir : "/tmp") + "/" + name + ".png"));
    }
    void drag(const json& from, const json& to, bool release) {
        run("down " + std::to_string(from["x"].get<float>()) + " " + std::to_string(from["y"].get<float>()));
        // Six equal moves, the last exactly on the target: from x 100 to x 400 the finger passes
        // 150, 200, 250, 300, 350 and 400.
        for (int i = 1; i <= 6; ++i) {
            const float x = from["x"].get<float>() + (to["x"].get<float>() - from["x"].get<float>()) * float(i) / 6.0f;
            const float y = from["y"].get<float>() + (to["y"].get<float>() - from["y"].get<float>()) * float(i) / 6.0f;
            run("move " + std::to_string(x) + " " + std::to_string(y));
        }
        // Gives the dragged thing time to follow the finger before the release or the caller's
        // shot.
        run("step 0.1");
        if (release) run("up");
    }
    static json fieldAt(const json& s, int row, int column) {
        for (const json& f : s["board"]["fields"]) {
            if (f["row"] == row && f["column"] == column) return f;
        }
        return json();
    }
    std::unique_ptr<frontend::WindowApp> app;
};

TEST_F(LookShots, DISABLED_Stages) {
    boot(0, 3, true);
    open();
    Garden& g = *Garden::_instance.get();
    for (int r = 0; r < g.Size; ++r) {
        for (int c = 0; c < g.Size; ++c) {
            if (r == 2 && c == 2) continue;
            // The colour index runs along the diagonals and the fourth argument along the columns,
            // so field (1, 3) gets colour 4 and value 4. Row 4 gets 6 throughout, a value that c +
            // 1 does not reach on the 5 x 5 board.
            g.SpawnCrop(r, c, (r + c) % 6, r == 4 ? 6 : c + 1);
        }
    }
    run("step 0.2");
    session->engine().scene().find("Menu")->setActive(false);
    shot("stages");
}

TEST_F(LookShots, DISABLED_PopAndGrowth) {
    boot(0, 3, true);
    open();
    Garden& g = *Garden::_instance.get();
    g.SpawnCrop(1, 1, 0, 3);
    g.SpawnCrop(1, 3, 1, 3);
    g.SpawnCrop(3, 1, 2, 2);
    g.SpawnCrop(3, 3, 3, 1);
    run("step 0.2");
    g.FieldAt(1, 1)->PopCrop(0.0f, true);
    g.FieldAt(1, 3)->PopCrop(0.0f, true);
    g.FieldAt(3, 1)->BuffCrop(0.0f, false);
    g.FieldAt(3, 3)->BuffCrop(0.0f, false);
    // These are steps and not times: the shots fall 0.45, 0.65, 0.75, 0.8, 0.9 and 1.0 s after the
    // pops and buffs. Naming each file by engine time in milliseconds keeps the shots apart.
    for (const char* at : {"0.45", "0.2", "0.1", "0.05", "0.1", "0.1"}) {
        run(std::string("step ") + at);
        shot(std::string("pop-") + std::to_string(int(session->engine().time().time * 1000)));
    }
}

TEST_F(LookShots, DISABLED_Bomb) {
    boot(0, 3, true);
    open();
    Garden& g = *Garden::_instance.get();
    g.SpawnCrop(2, 2, 0, 2);
    g.SpawnCrop(1, 2, 1, 1);
    g.SpawnCrop(3, 3, 2, 3);
    run("step 0.5");
    json s = state();
    drag(s["bomb"], fieldAt(s, 2, 1), false);
    shot("bomb-highlight");
    // The finger is still down from the drag before, so this drag's own down is refused and its
    // moves carry the held bomb on to the occupied field (2, 2).
    drag(fieldAt(s, 2, 1), fieldAt(s, 2, 2), false);
    shot("bomb-refused-over");
    run("up");
    run("step 0.1");
    shot("bomb-refused");
    run("step 0.9");
    // The state is read again so that the next drag starts from where the bomb is now.
    s = state();
    drag(s["bomb"], fieldAt(s, 2, 1), true);
    run("step 0.05");
    shot("blast-1");
    run("step 0.1");
    shot("blast-2");
    run("step 1.0");
    shot("blast-after");
}

TEST_F(LookShots, DISABLED_CountersAndEnds) {
    playUntil(5, true);
    open();
    run("step 0.05");
    shot("win-0");
    run("step 2.5");
    shot("win-end");
    playUntil(6, false);
    open();
    run("step 2.5");
    shot("loss-end");
    // With the best score at 0, any positive score of the endless run counts as a new best.
    GameOptions::BestScore(0);
    playUntil(0, true, true);
    open();
    run("step 2.5");
    shot("endless-end");
}

TEST_F(LookShots, DISABLED_Counters) {
    boot(7, 3);
    open();
    run("step 0.5");
    shot("menu");
    json s = state();
    // Both ends are the hand's own place, so this is a press and release without travel, enough to
    // serve as the level's first touch.
    drag(s["hand"], s["hand"], true);
    run("step 1.0");
    shot("counters");
}

}  // namespace

#endif
#if HARVEST_HAS_WINDOW
namespace {
// Shows which of the named effect objects are still active 0.85 s after a pop.
TEST_F(LookShots, DISABLED_Debug) {
    boot(0, 3, true);
    Garden& g = *Garden::_instance.get();
    g.SpawnCrop(1, 1, 0, 3);
    run("step 0.2");
    g.FieldAt(1, 1)->PopCrop(0.0f, true);
    run("step 0.85");
    for (auto* o : session->engine().scene().objects()) {
        if (o->name() == "Ink" || o->name() == "Flash" || o->name() == "Buff") std::printf("%s active=%d\n", o->name().c_str(), o->activeInHierarchy());
    }
}
}
#endif
