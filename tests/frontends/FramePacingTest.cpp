#if HARVEST_HAS_WINDOW

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include "PlayFixture.h"
#include "WindowTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
#include "frontends/window/FramePacer.h"
#include "frontends/window/WindowApp.h"

namespace {

using nlohmann::json;
using frontend::FramePacer;

constexpr double kNever = std::numeric_limits<double>::infinity();

// ------------------------------------------------------------ the pacer alone

struct PacerCase {
    const char* name;
    std::vector<FramePacer::Frame> frames;  // fed in order
    bool drawsLast;
    bool asleep;
    double wait;
};
void PrintTo(const PacerCase& c, std::ostream* os) { *os << c.name; }

FramePacer::Frame Quiet(double toNext = kNever) {
    FramePacer::Frame f;
    f.secondsToNextChange = toNext;
    return f;
}
FramePacer::Frame Changed() {
    FramePacer::Frame f;
    f.pictureChanged = true;
    return f;
}
FramePacer::Frame Input() {
    FramePacer::Frame f;
    f.input = true;
    return f;
}
FramePacer::Frame Moving() {
    FramePacer::Frame f;
    f.moving = true;
    return f;
}
FramePacer::Frame Exposed() {
    FramePacer::Frame f;
    f.mustDraw = true;
    return f;
}
FramePacer::Frame Stopped(double toNext) {
    FramePacer::Frame f = Quiet(toNext);
    f.clockStopped = true;
    return f;
}

class Pacer : public ::testing::TestWithParam<PacerCase> {};

TEST_P(Pacer, DrawsWhatChangedAndSleepsOnlyAfterQuietFrames) {
    const PacerCase& c = GetParam();
    FramePacer pacer;
    bool drew = false;
    for (const FramePacer::Frame& f : c.frames) drew = pacer.draw(f);
    EXPECT_EQ(drew, c.drawsLast);
    EXPECT_EQ(pacer.asleep(), c.asleep);
    EXPECT_DOUBLE_EQ(pacer.waitSeconds(), c.wait);
}

constexpr double kCap = FramePacer::kLongestWaitSeconds;

INSTANTIATE_TEST_SUITE_P(
    Frames, Pacer,
    ::testing::Values(PacerCase{"a changed picture draws", {Changed()}, true, false, 0.0},
                      PacerCase{"an unchanged picture is not drawn", {Quiet()}, false, false, 0.0},
                      PacerCase{"an exposed window draws even unchanged", {Quiet(), Quiet(), Quiet(), Exposed()}, true, false, 0.0},
                      PacerCase{"three quiet frames sleep, as long as allowed", {Changed(), Quiet(), Quiet(), Quiet()}, false, true, kCap},
                      PacerCase{"two quiet frames stay awake", {Changed(), Quiet(), Quiet()}, false, false, 0.0},
                      PacerCase{"the sleep ends at the next scheduled change", {Quiet(), Quiet(), Quiet(0.1)}, false, true, 0.1},
                      PacerCase{"a change already due is not waited for", {Quiet(), Quiet(), Quiet(-0.5)}, false, true, 0.0},
                      PacerCase{"a stopped clock brings nothing due", {Quiet(), Quiet(), Stopped(0.1)}, false, true, kCap},
                      PacerCase{"input wakes", {Quiet(), Quiet(), Quiet(), Input()}, false, false, 0.0},
                      PacerCase{"input keeps it awake for the reactions after it", {Input(), Quiet(), Quiet()}, false, false, 0.0},
                      PacerCase{"something moving keeps it awake", {Quiet(), Quiet(), Quiet(), Moving()}, false, false, 0.0},
                      PacerCase{"moving unchanged is stepped, not drawn", {Moving(), Moving(), Moving(), Moving()}, false, false, 0.0}));

TEST(PacerAlwaysDrawing, DrawsEveryFrameAndNeverSleeps) {
    FramePacer pacer(true);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(pacer.draw(Quiet()));
    EXPECT_FALSE(pacer.asleep());
    EXPECT_EQ(pacer.waitSeconds(), 0.0);
}

// ------------------------------------------- the window, frame by frame

std::uint64_t Hash(const std::vector<std::uint8_t>& pixels) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : pixels) h = (h ^ b) * 1099511628211ull;
    return h;
}

// The picture on screen after every frame of a window loop, drawn back from
// what the window last swapped: a frame the window skipped leaves the
// previous one showing.
struct Shown {
    std::vector<std::uint64_t> pictures;
    int drawn = 0;
};

class Screens {
public:
    Screens(frontend::WindowApp& app, Shown& out) : app_(app), out_(out) {}
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(app_.frame());
            if (app_.framesDrawn() != out_.drawn) {
                out_.drawn = app_.framesDrawn();
                const glm::ivec2 size = app_.window().drawableSize();
                app_.renderer().render(app_.shownFrame(), size);
                last_ = Hash(app_.renderer().readPixels(size));
            }
            out_.pictures.push_back(last_);
        }
    }

private:
    frontend::WindowApp& app_;
    Shown& out_;
    std::uint64_t last_ = 0;
};

frontend::WindowRunOptions Options(bool alwaysDraw) {
    frontend::WindowRunOptions o;
    o.window.hidden = true;
    o.window.vsync = false;
    o.window.size = {180, 320};  // small: every frame is read back
    o.fixedStep = true;          // both runs step the same game frames
    o.sound = false;
    o.alwaysDraw = alwaysDraw;
    return o;
}

// Frames whose picture differs from the one before: the fewest a window can draw.
int PictureChanges(const Shown& shown) {
    int changes = shown.pictures.empty() ? 0 : 1;
    for (std::size_t i = 1; i < shown.pictures.size(); ++i) changes += shown.pictures[i] != shown.pictures[i - 1];
    return changes;
}

void ExpectSameScreens(const Shown& always, const Shown& paced) {
    ASSERT_EQ(always.pictures.size(), paced.pictures.size());
    EXPECT_EQ(always.drawn, static_cast<int>(always.pictures.size()));
    for (std::size_t i = 0; i < always.pictures.size(); ++i) {
        ASSERT_EQ(always.pictures[i], paced.pictures[i]) << "the screen differs after frame " << i + 1;
    }
}

// Scripted play through the real window and its mouse: the menu, the first
// touch that starts a level, the pause panel, Resume, Home to the modes
// screen and the endless garden from there, once drawing every frame and once drawing only changed ones.
class FramePacing : public testsupport::PlayTest {
protected:
    void SetUp() override { ASSERT_TRUE(windowtest::OffscreenGl::get().ok()); }

    Shown play(bool alwaysDraw) {
        boot(0, 3);
        frontend::WindowApp app(session->engine());
        Shown shown;
        EXPECT_EQ(app.open(Options(alwaysDraw)), frontend::WindowOpenResult::Opened);
        app_ = &app;
        Screens screens(app, shown);
        screens.frames(90);  // the menu fades in, then waits
        const json hand = state()["hand"];
        mouse(SDL_MOUSEBUTTONDOWN, {hand["x"].get<float>(), hand["y"].get<float>()});
        screens.frames(6);
        mouse(SDL_MOUSEBUTTONUP, {hand["x"].get<float>(), hand["y"].get<float>()});
        screens.frames(60);  // the level starts; its clock runs on screen
        for (const char* button : {"Pause", "Resume", "Pause", "Home", "endless"}) {
            tap(button, screens);
            screens.frames(90);
        }
        app_ = nullptr;
        return shown;
    }

    void tap(const std::string& name, Screens& screens) {
        const json buttons = state()["buttons"];
        for (const json& b : buttons) {
            if (b["name"].get<std::string>() != name) continue;
            const json& r = b["rect"];
            const glm::vec2 centre{r["x"].get<float>() + r["w"].get<float>() / 2, r["y"].get<float>() + r["h"].get<float>() / 2};
            mouse(SDL_MOUSEBUTTONDOWN, centre);
            screens.frames(1);
            mouse(SDL_MOUSEBUTTONUP, centre);
            return;
        }
        ADD_FAILURE() << "no button " << name << " in " << buttons.dump();
    }

    void mouse(Uint32 type, glm::vec2 reference) {
        const glm::vec2 p = reference * app_->window().mapping().windowSize() / glm::vec2(720.0f, 1280.0f);
        SDL_Event e{};
        e.type = type;
        const Uint32 window = SDL_GetWindowID(app_->window().sdl());
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window;
            e.motion.x = int(std::lround(p.x));
            e.motion.y = int(std::lround(p.y));
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = window;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = int(std::lround(p.x));
            e.button.y = int(std::lround(p.y));
        }
        SDL_PushEvent(&e);
    }

    frontend::WindowApp* app_ = nullptr;
};

TEST_F(FramePacing, AScriptedPlayShowsTheSameScreensDrawingOnlyChangedFrames) {
    const Shown always = play(true);
    const Shown paced = play(false);
    ExpectSameScreens(always, paced);
    // Every frame drawn changed the picture (one may move less than a pixel).
    EXPECT_LE(paced.drawn, PictureChanges(always) + 5);
    // The waits on the menu, the pause panel and the modes screen draw nothing.
    EXPECT_LT(paced.drawn, static_cast<int>(paced.pictures.size()) * 3 / 4);
}

// Nothing moves until a delayed call starts a tween: the frames before it
// are not drawn, every frame of the tween is.
class DelayedSlide final : public engine::Component {
protected:
    void onStart() override {
        invoke("slide", 0.5f, [this] { engine::Engine::current().tweens().moveTo(transform(), {1.5f, 0.0f, 0.0f}, 0.5f); });
    }
};

Shown PlayDelayedSlide(bool alwaysDraw, int& drawnBeforeTheCall, int& drawnDuringTheSlide) {
    engine::Engine engine;
    engine::Object& camera = engine.scene().createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 0.0f, -6.0f});
    camera.transform().lookAt({0.0f, 0.0f, 0.0f});
    camera.addComponent<engine::Camera>();
    engine::Object& box = engine.scene().createObject("Box");
    auto& renderer = box.addComponent<engine::MeshRenderer>();
    renderer.setMesh(engine::MeshKind::Box);
    renderer.setSharedMaterial(std::make_shared<engine::Material>("Box", engine::Color(0.9f, 0.3f, 0.2f, 1.0f)));
    box.addComponent<DelayedSlide>();
    frontend::WindowApp app(engine);
    Shown shown;
    EXPECT_EQ(app.open(Options(alwaysDraw)), frontend::WindowOpenResult::Opened);
    Screens screens(app, shown);
    screens.frames(29);  // the call fires in frame 30 (0.5 s of 1/60 s frames)
    drawnBeforeTheCall = app.framesDrawn();
    screens.frames(31);
    drawnDuringTheSlide = app.framesDrawn() - drawnBeforeTheCall;
    screens.frames(30);
    return shown;
}

TEST(FramePacingOfATween, ATweenStartedByADelayedCallDrawsEveryFrame) {
    ASSERT_TRUE(windowtest::OffscreenGl::get().ok());
    int before = 0, during = 0;
    const Shown always = PlayDelayedSlide(true, before, during);
    const Shown paced = PlayDelayedSlide(false, before, during);
    ExpectSameScreens(always, paced);
    EXPECT_EQ(before, 1);   // the first frame only
    EXPECT_GE(during, 29);  // every frame of the half-second slide
    // No frame drawn for nothing (one may move less than a pixel).
    EXPECT_LE(paced.drawn, PictureChanges(always) + 2);
}

// The log console is drawn over an unchanged scene: the frame that closes it
// must be drawn too, or its last picture stays on screen.
TEST(FramePacingOfTheConsole, OpeningAndClosingTheConsoleBothDraw) {
    ASSERT_TRUE(windowtest::OffscreenGl::get().ok());
    engine::Engine engine;
    engine::Object& camera = engine.scene().createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    frontend::WindowApp app(engine);
    ASSERT_EQ(app.open(Options(false)), frontend::WindowOpenResult::Opened);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(app.frame());
    };
    auto pressF1 = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(app.window().sdl());
        e.key.keysym.sym = SDLK_F1;
        e.key.keysym.scancode = SDL_SCANCODE_F1;
        SDL_PushEvent(&e);
    };
    frames(10);
    const int still = app.framesDrawn();
    ASSERT_EQ(still, 1);
    pressF1();
    frames(1);
    ASSERT_TRUE(app.console().isOpen());
    EXPECT_EQ(app.framesDrawn(), still + 1);
    pressF1();
    frames(1);
    ASSERT_FALSE(app.console().isOpen());
    EXPECT_EQ(app.framesDrawn(), still + 2) << "the frame that closed the console was not drawn";
    frames(10);
    EXPECT_EQ(app.framesDrawn(), still + 2);
}

}  // namespace

#endif
