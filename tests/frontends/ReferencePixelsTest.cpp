#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Screen.h"
#include "tests/frontends/PlayFixture.h"

using nlohmann::json;

namespace {

class ReferencePixelsTest : public testsupport::PlayTest {
protected:
    ~ReferencePixelsTest() override { engine::Screen::reset(); }
};

// A script reads a button's rectangle from `state` and taps its centre with
// `down`/`up`: the same numbers must reach the same button in a window of any
// shape, so every answer and every command speak reference pixels.
TEST_F(ReferencePixelsTest, AButtonReadFromStateIsTappedAtEveryWindowSize) {
    struct Case {
        glm::vec2 window;
        glm::vec2 reference;  // the window in reference pixels
    };
    const Case cases[] = {
        {{720, 1280}, {720, 1280}},
        {{360, 640}, {720, 1280}},
        {{1280, 720}, {1280, 720}},
        {{640, 360}, {1280, 720}},
        {{1920, 720}, {1920, 720}},
        {{412, 915}, {720, 915 * 720 / 412.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.window.x)) + "x" + std::to_string(int(c.window.y)));
        engine::Screen::setSize(c.window);
        boot(0, 3);
        const json buttons = state()["buttons"];
        json modes;
        for (const json& b : buttons) {
            if (b["name"] == "Modes") modes = b["rect"];
        }
        ASSERT_TRUE(modes.is_object()) << buttons.dump();
        const float x = modes["x"], y = modes["y"], w = modes["w"], h = modes["h"];
        EXPECT_GE(x, 0.0f);
        EXPECT_GE(y, 0.0f);
        EXPECT_LE(x + w, c.reference.x + 0.1f);
        EXPECT_LE(y + h, c.reference.y + 0.1f);

        ASSERT_TRUE(run("down " + std::to_string(x + w / 2) + " " + std::to_string(y + h / 2))["ok"]);
        run("step 0.05");
        ASSERT_TRUE(run("up")["ok"]);
        run("step 0.5");
        EXPECT_EQ(state()["scene"], "modes");
    }
}

}  // namespace
