// Every screen of every registered scene, on phones held upright and on their
// side: each button the state answer lists lies wholly on screen and is big
// enough for a finger (44 px on its short side) in window pixels.
#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Screen.h"
#include "frontends/PlayFixture.h"
#include "garden/Garden.h"
#include "ui/UIEndPanel.h"

namespace {

constexpr float kFingerPixels = 44.0f;

struct Window {
    const char* name;
    glm::vec2 size;
};
const Window kWindows[] = {
    {"360x640", {360, 640}},
    {"640x360", {640, 360}},
    {"1280x720", {1280, 720}},
    {"720x1280", {720, 1280}},
    {"412x915", {412, 915}},  // a tall phone
};

void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }

class WindowSizesTest : public testsupport::PlayTest, public ::testing::WithParamInterface<Window> {
protected:
    ~WindowSizesTest() override { engine::Screen::reset(); }

    // Checks the screen as it stands: every button the state answer lists
    // (in reference pixels, rounded to a tenth) in window pixels. Returns
    // the names listed.
    std::set<std::string> check(const std::string& screen, const Window& w) {
        SCOPED_TRACE(screen);
        const nlohmann::json now = state();
        std::set<std::string> listed;
        // A tenth of a reference pixel, rounded, in window pixels at most.
        const float slack = 0.05f * engine::Screen::pixelsPerReferencePixel() + 0.01f;
        for (const auto& b : now["buttons"]) {
            const std::string name = b["name"].get<std::string>();
            listed.insert(name);
            const auto& r = b["rect"];
            const glm::vec2 lo = engine::Screen::fromReference({r["x"].get<float>(), r["y"].get<float>()});
            const glm::vec2 size = engine::Screen::fromReference({r["w"].get<float>(), r["h"].get<float>()});
            const glm::vec2 hi = lo + size;
            EXPECT_TRUE(lo.x >= -slack && lo.y >= -slack && hi.x <= w.size.x + 2 * slack && hi.y <= w.size.y + 2 * slack)
                << name << " leaves the screen: " << lo.x << "," << lo.y << " to " << hi.x << "," << hi.y;
            EXPECT_GE(std::min(size.x, size.y), kFingerPixels - slack) << name << " is " << size.x << " x " << size.y << " px";
        }
        return listed;
    }

    bool press(const std::string& name) {
        if (!run("press " + name)["ok"].get<bool>()) return false;
        run("step 0.6");
        return true;
    }

    // The end panel as a won scene shows it, with every line filled.
    void showEnd() {
        if (UIEndPanel* end = UIEndPanel::Current()) {
            end->Show({.Won = true, .Seconds = 12.4f, .Moves = 9, .Par = 7, .Score = 3, .ScoreOf = 5, .Stars = 3,
                       .Best = "12.4 s", .NewBest = true});
        } else {
            GameBase::EndGame(true, 40);
        }
        run("step 1.2");
    }
};

}  // namespace

// One window a test, so ctest plays them side by side.
TEST_P(WindowSizesTest, EveryButtonOfEveryScreenIsOnScreenAndFingerSized) {
    const Window& w = GetParam();
    std::vector<std::string> scenes;
    {
        SessionOptions o;
        o.inMemory = true;
        GameSession lister(o);
        scenes = lister.engine().sceneNames();
    }
    ASSERT_FALSE(scenes.empty());
    engine::Screen::setSize(w.size);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene + " at " + w.name);
        bootScene(scene, 1, 0.6);
        std::set<std::string> shown = check("start", w);
        if (shown.count("Settings") && press("Settings")) {
            check("settings", w);
            bootScene(scene, 1, 0.6);
        }
        // The modes screen's tiles that open a grid of their mode's scenes.
        for (const std::string& tile : shown) {
            if (scene != "modes" || tile == "Back" || !press(tile)) continue;
            if (state()["scene"] == "modes") check("grid " + tile, w);
            bootScene(scene, 1, 0.6);
        }
        // A garden day or a path level starts with the first move or its Play button.
        if (shown.count("Play")) press("Play");
        else if (session->engine().scene().findComponent<Garden>(true)) GameBase::StartGame();
        run("step 0.6");
        shown = check("play", w);
        if (shown.count("Pause") && press("Pause")) {
            check("pause", w);
            if (press("Settings")) check("pause settings", w);
            bootScene(scene, 1, 0.6);
        }
        showEnd();
        check("end", w);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowSizesTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& info) { return std::string("w") + info.param.name; });
