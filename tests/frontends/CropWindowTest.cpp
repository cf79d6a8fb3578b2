#if HARVEST_HAS_WINDOW

#include <cmath>
#include <string>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include "PlayFixture.h"
#include "WindowTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "frontends/window/WindowApp.h"

namespace {

using nlohmann::json;

// The real crop scene in the real window loop: SDL events in, frames drawn
// by the game's renderer, read back from the framebuffer.
class CropWindow : public testsupport::PlayTest {
protected:
    void SetUp() override {
        // The process keeps one GL window open for good (closing the last one
        // unloads Mesa, whose allocations the leak checker then reports).
        ASSERT_TRUE(windowtest::OffscreenGl::get().ok());
        boot(0, 3);
        app = std::make_unique<frontend::WindowApp>(session->engine());
        frontend::WindowRunOptions o;
        o.window.hidden = true;
        o.window.vsync = false;
        o.fixedStep = true;
        o.sound = false;
        ASSERT_EQ(app->open(o), frontend::WindowOpenResult::Opened);
    }
    void TearDown() override { app.reset(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(app->frame());
    }

    // Reference-screen pixels (what scripted play reports) to window and framebuffer coordinates.
    glm::vec2 toWindow(glm::vec2 reference) const {
        return reference * app->window().mapping().windowSize() / glm::vec2(720.0f, 1280.0f);
    }
    glm::ivec2 toPixels(glm::vec2 reference) const {
        return glm::ivec2(reference * app->window().mapping().drawableSize() / glm::vec2(720.0f, 1280.0f));
    }
    static glm::vec2 at(const json& p) { return {p["x"].get<float>(), p["y"].get<float>()}; }

    windowtest::Frame drawn() {
        const glm::ivec2 size = app->window().drawableSize();
        frontend::FrameDrawList list;
        app->buildFrame(list, app->window().mapping());
        app->renderer().render(list, size);
        return {size, app->renderer().readPixels(size)};
    }

    void mouse(Uint32 type, glm::vec2 reference) {
        const glm::vec2 p = toWindow(reference);
        SDL_Event e{};
        e.type = type;
        const Uint32 window = SDL_GetWindowID(app->window().sdl());
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window;
            e.motion.x = int(std::lround(p.x));
            e.motion.y = int(std::lround(p.y));
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = window;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(std::lround(p.x));
            e.button.y = int(std::lround(p.y));
        }
        SDL_PushEvent(&e);
    }

    // Screen rectangle of a canvas element, in reference pixels.
    engine::Rect rectOf(const std::string& name) {
        engine::Object* o = session->engine().scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        const engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
        const glm::vec2 scale = glm::vec2(720.0f, 1280.0f) / app->window().mapping().windowSize();
        return {r.min * scale, r.size * scale};
    }

    std::unique_ptr<frontend::WindowApp> app;
};

bool Soil(windowtest::Rgba p) { return p.r > p.g + 25 && p.g > p.b + 10 && p.r > 70 && p.r < 230; }
bool Ink(windowtest::Rgba p) { return p.r < 110 && p.g < 110 && p.b < 110; }

TEST_F(CropWindow, AFrameShowsEveryTileOfTheBoardAndTheMenuText) {
    frames(60);  // the menu has faded in
    const json s = state();
    const windowtest::Frame frame = drawn();
    ASSERT_EQ(s["board"]["fields"].size(), 9u);
    for (const json& f : s["board"]["fields"]) {
        // A little beside the centre, where an empty tile shows its soil.
        const glm::ivec2 p = toPixels(at(f) + glm::vec2(18.0f, 18.0f));
        EXPECT_TRUE(Soil(frame.at(p.x, p.y))) << "no soil at field " << f.dump();
    }
    // The level label's rect holds dark glyphs, and they are the label's:
    // drawn again without its text, the rect is clear of them.
    engine::Text& level = *session->engine().scene().find("Level")->getComponent<engine::Text>();
    ASSERT_EQ(level.text(), "LEVEL 1");
    const engine::Rect label = rectOf("Level");
    auto inkShare = [&](const windowtest::Frame& f) {
        const glm::ivec2 lo = toPixels(label.min), hi = toPixels(label.max());
        int ink = 0, all = 0;
        for (int y = lo.y; y < hi.y; ++y) {
            for (int x = lo.x; x < hi.x; ++x, ++all) ink += Ink(f.at(x, y));
        }
        return all ? double(ink) / all : 0.0;
    };
    const double withText = inkShare(frame);
    EXPECT_GT(withText, 0.01);
    level.setText("");
    EXPECT_LT(inkShare(drawn()), 0.1 * withText);
}

TEST_F(CropWindow, AMouseDragOntoTwoFreeFieldsPlacesThePair) {
    frames(90);  // the first pair has been dealt
    json s = state();
    ASSERT_EQ(s["hand"]["pair"].size(), 2u);
    const json& fields = s["board"]["fields"];
    // The pair lies along the screen's x; rows run along x on this board.
    auto field = [&](int row, int column) {
        for (const json& f : fields) {
            if (f["row"] == row && f["column"] == column) return at(f);
        }
        ADD_FAILURE() << "no field " << row << "," << column;
        return glm::vec2(0.0f);
    };
    const glm::vec2 target = (field(0, 1) + field(1, 1)) * 0.5f;

    glm::vec2 finger = at(s["hand"]);
    mouse(SDL_MOUSEBUTTONDOWN, finger);
    frames(2);
    for (int i = 1; i <= 8; ++i) {
        mouse(SDL_MOUSEMOTION, finger + (target - finger) * (float(i) / 8.0f));
        frames(1);
    }
    finger = target;
    // The lifted pair is what must line up: correct by the point below it.
    for (int attempt = 0; attempt < 6; ++attempt) {
        const json hand = state()["hand"];
        const glm::vec2 ground = (at(hand["leftGround"]) + at(hand["rightGround"])) * 0.5f;
        finger += target - ground;
        mouse(SDL_MOUSEMOTION, finger);
        frames(2);
    }
    mouse(SDL_MOUSEBUTTONUP, finger);
    frames(30);

    s = state();
    int crops = 0;
    for (const json& f : s["board"]["fields"]) {
        const bool placed = f["column"] == 1 && (f["row"] == 0 || f["row"] == 1);
        EXPECT_EQ(!f["crop"].is_null(), placed) << f.dump();
        crops += !f["crop"].is_null();
    }
    EXPECT_EQ(crops, 2);
    EXPECT_TRUE(s["flags"]["started"]);
}

// The scene loads at the end of a frame and its components start in the
// next: the frame drawn in between is the first a player sees of it.
TEST_F(CropWindow, TheFirstFrameOfALevelShowsOnlyTheMenu) {
    for (const char* scene : {"crop", "crop-endless"}) {
        SCOPED_TRACE(scene);
        session->engine().loadScene(scene);
        frames(1);
        std::set<std::string> texts;
        frontend::FrameDrawList list;
        app->buildFrame(list, app->window().mapping());
        for (const frontend::UiLayer& layer : list.screenLayers) {
            for (const frontend::UiItem& item : layer.items) {
                if (const auto* text = std::get_if<frontend::UiText>(&item); text && text->color.a > 0.0f) texts.insert(text->text);
            }
        }
        EXPECT_TRUE(texts.count("Modes"));
        EXPECT_TRUE(texts.count(std::string(scene) == "crop" ? "HARVEST DAY" : "ENDLESS GARDEN"));
        for (const char* hidden : {"DAY COMPLETE!", "NO ROOM LEFT", "GARDEN FULL", "Retry", "Next", "Continue",
                                   "00:00", "PAUSED", "SETTINGS", "Resume"}) {
            EXPECT_FALSE(texts.count(hidden)) << hidden;
        }
    }
}

TEST_F(CropWindow, TheLogButtonOpensTheConsoleOnlyForDevelopers) {
    frames(2);
    EXPECT_EQ(session->engine().scene().find("Debug"), nullptr) << "a player's menu has no Log button";
    session->engine().application().developer = true;  // --dev
    session->engine().loadScene("crop");
    frames(60);
    EXPECT_FALSE(app->console().isOpen());
    const engine::Rect button = rectOf("Debug");
    mouse(SDL_MOUSEBUTTONDOWN, button.center());
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, button.center());
    frames(2);
    EXPECT_TRUE(app->console().isOpen());
}

// A file dropped on the window reaches the front-end by its path (which then
// imports it as progress), once, and the window frees SDL's copy of the path.
TEST_F(CropWindow, AFileDroppedOnTheWindowIsHandedOnByItsPath) {
    std::vector<std::string> dropped;
    app->onDropFile = [&dropped](const std::string& path) { dropped.push_back(path); };
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup("/home/player/Downloads/harvestday-progress.json");
    e.drop.windowID = SDL_GetWindowID(app->window().sdl());
    SDL_PushEvent(&e);
    frames(2);
    EXPECT_EQ(dropped, std::vector<std::string>{"/home/player/Downloads/harvestday-progress.json"});
}

}  // namespace

#endif
