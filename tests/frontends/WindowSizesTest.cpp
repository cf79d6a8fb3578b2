// Every screen of every registered scene, on phones held upright and on their
// side: each button the state answer lists lies wholly on screen and is big
// enough for a finger (44 px on its short side) in window pixels.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIHitTest.h"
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

struct Tappable {
    std::string name;
    engine::Rect rect;  // window pixels
};

class WindowSizesTest : public testsupport::PlayTest, public ::testing::WithParamInterface<Window> {
protected:
    ~WindowSizesTest() override { engine::Screen::reset(); }

    // The buttons a tap on their centre reaches in this window, as the
    // state answer finds them, but laid out and hit in window pixels.
    std::vector<Tappable> tappable(glm::vec2 window) {
        engine::Engine& engine = session->engine();
        std::vector<Tappable> out;
        for (engine::Scene* scene : {&engine.persistentScene(), &engine.scene()}) {
            for (engine::Button* b : scene->findComponents<engine::Button>()) {
                const auto* rect = b->getComponent<engine::RectTransform>();
                if (!rect || !b->acceptsClicks()) continue;
                const engine::Rect r = rect->screenRect(window);
                if (engine::UIHitTest::topmostButton(engine, r.center(), window) != b) continue;
                out.push_back({b->object().name(), r});
            }
        }
        return out;
    }

    // Checks the screen as it stands; returns the names the state lists.
    std::set<std::string> check(const std::string& screen, const Window& w) {
        SCOPED_TRACE(screen);
        std::set<std::string> listed;
        const nlohmann::json now = state();
        for (const auto& b : now["buttons"]) listed.insert(b["name"].get<std::string>());
        std::set<std::string> reached;
        for (const Tappable& t : tappable(w.size)) {
            reached.insert(t.name);
            const glm::vec2 lo = t.rect.min, hi = t.rect.max();
            EXPECT_TRUE(lo.x >= -0.5f && lo.y >= -0.5f && hi.x <= w.size.x + 0.5f && hi.y <= w.size.y + 0.5f)
                << t.name << " leaves the screen: " << lo.x << "," << lo.y << " to " << hi.x << "," << hi.y;
            EXPECT_GE(std::min(t.rect.size.x, t.rect.size.y), kFingerPixels - 0.01f)
                << t.name << " is " << t.rect.size.x << " x " << t.rect.size.y << " px";
        }
        for (const std::string& name : listed) EXPECT_TRUE(reached.count(name)) << name << " is listed but no tap reaches it";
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
