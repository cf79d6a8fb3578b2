/*
 * Feeds SDL events to WindowInput and checks what the engine makes of them: screen size, fingers,
 * clicks, pausing, a direction and the back key. Events go through SDL's queue and pumpInto, or
 * straight to handle. Finger changes wait in a queue until engine.step or applyQueued, so a test
 * calls one of these before it looks at the fingers. The SDL window and engine::Screen are shared
 * between tests, so the resizing test puts both back.
 */
#if HARVEST_HAS_WINDOW

#include <gtest/gtest.h>

#include <SDL.h>

#include "WindowTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/input/TouchInput.h"
#include "engine/input/Selector.h"
#include "frontends/window/WindowInput.h"

namespace {

using frontend::WindowInput;
using windowtest::OffscreenGl;

// Queues a window event under the offscreen window's own ID. For a size change data1 and data2 are
// the new width and height; other kinds leave them at zero.
void pushWindowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.windowID = SDL_GetWindowID(OffscreenGl::get().window->sdl());
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
}

// Motion and button events use different members of the SDL_Event union, so the type decides which
// is filled. The held-button state of a motion event stays zero, so a drag has to be recognised
// from the button press that came before.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// Drains the whole queue, including events SDL has added itself, so nothing is left for the next
// step of a test.
void pumpInto(WindowInput& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.handle(e);
}

TEST(WindowInput, ResizedWindowsKeepButtonsUnderTheClicksThatHitThem) {
    auto& gl = OffscreenGl::get();
    ASSERT_TRUE(gl.ok());
    engine::Engine engine;
    WindowInput input(engine, gl.window.get());
    // The scene's selector clicks buttons, as in the game's scenes.
    engine.scene().createObject("Selector").addComponent<engine::Selector>();

    // A 200 x 100 reference-pixel button in the middle of a fitted canvas.
    auto& canvasObject = engine.scene().createObject("Canvas");
    canvasObject.addComponent<engine::Canvas>();
    auto& buttonObject = engine.scene().createObject("Button", &canvasObject);
    auto& rt = buttonObject.addComponent<engine::RectTransform>();
    rt.setSizeDelta({200, 100});
    auto& button = buttonObject.addComponent<engine::Button>();
    int clicked = 0;
    auto sub = button.clicked.subscribe([&] { ++clicked; });

    struct Case {
        int width, height;
        glm::ivec2 inside, outside;  // window coordinates
    };
    // Each pair lies just either side of the button's edge. At 360 x 640 the scale is 0.5, so the
    // button is 100 x 50 and reaches 50 across and 25 down from the centre: 47 and 24 are inside,
    // 53 is outside. At 1280 x 720 half the width is 56.25, between 55 and 58.
    const Case cases[] = {
        {720, 1280, {360 + 95, 640}, {360 + 105, 640}},
        {360, 640, {180 + 47, 320 + 24}, {180 + 53, 320}},
        {1280, 720, {640 + 55, 360}, {640 + 58, 360}},  // scale 720 / 1280: the button is 112.5 wide
        {720, 1600, {360, 800 + 48}, {360, 800 + 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SDL_SetWindowSize(gl.window->sdl(), c.width, c.height);
        // Pushed by hand so the new size reaches input in this round, whether or not SDL has
        // queued an event of its own.
        pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, c.width, c.height);
        pumpInto(input);
        EXPECT_EQ(engine::Screen::size(), glm::vec2(c.width, c.height));
        const int before = clicked;
        for (glm::ivec2 p : {c.inside, c.outside}) {
            // Press and release arrive before a single step, so a click that begins and ends
            // within one frame must still count.
            pushMouse(SDL_MOUSEBUTTONDOWN, p.x, p.y);
            pushMouse(SDL_MOUSEBUTTONUP, p.x, p.y);
            pumpInto(input);
            engine.step(0.02f);
        }
        // Exactly one more: the inside click counts and the outside one does not.
        EXPECT_EQ(clicked, before + 1);
    }
    // Pressed on the button, released off it: no click.
    pushMouse(SDL_MOUSEBUTTONDOWN, 360, 800);
    // The window is still 720 x 1600 from the last case, so the button's centre is at y 800 and it
    // ends 50 pixels below; y 1000 is well clear of it.
    pushMouse(SDL_MOUSEMOTION, 360, 1000);
    pushMouse(SDL_MOUSEBUTTONUP, 360, 1000);
    pumpInto(input);
    engine.step(0.02f);
    EXPECT_EQ(clicked, 4);
    // No event is pumped after this resize, so the window is told to refresh its size directly.
    SDL_SetWindowSize(gl.window->sdl(), 720, 1280);
    gl.window->refreshSize();
    engine::Screen::reset();
}

TEST(WindowInput, TouchFingersAndMouseDragBecomeEngineFingers) {
    auto& gl = OffscreenGl::get();
    ASSERT_TRUE(gl.ok());
    engine::Engine engine;
    WindowInput input(engine, gl.window.get());

    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // SDL's finger ids can be any large number. The engine finger is expected to get the small id
    // 1 instead.
    e.tfinger.fingerId = 987654321;
    // SDL gives touch positions as fractions of the window: on 720 x 1280, (0.5, 0.25) is pixel
    // (360, 320), and the later y of 0.5 is 640.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    input.handle(e);
    e.type = SDL_FINGERMOTION;
    e.tfinger.y = 0.5f;
    input.handle(e);
    // A mouse event a touch screen makes up is not a second finger.
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    synthetic.button.button = SDL_BUTTON_LEFT;
    input.handle(synthetic);
    // Applies the queued touches without running a whole engine step.
    engine.touch().applyQueued();
    ASSERT_EQ(engine.touch().fingers().size(), 1u);
    EXPECT_EQ(engine.touch().fingers()[0].id, 1);
    EXPECT_EQ(engine.touch().fingers()[0].startScreenPosition, glm::vec2(360, 320));
    EXPECT_EQ(engine.touch().fingers()[0].screenPosition, glm::vec2(360, 640));

    // Mouse motion without the button held moves no finger; with it, it drags.
    pushMouse(SDL_MOUSEMOTION, 10, 10);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    pushMouse(SDL_MOUSEMOTION, 200, 300);
    pumpInto(input);
    engine.touch().applyQueued();
    const engine::Finger* mouse = engine.touch().finger(WindowInput::kMouseFinger);
    ASSERT_NE(mouse, nullptr);
    // A start of (100, 100) rather than (10, 10) shows that the motion before the press was
    // ignored.
    EXPECT_EQ(mouse->startScreenPosition, glm::vec2(100, 100));
    EXPECT_EQ(mouse->screenPosition, glm::vec2(200, 300));

    // The event still carries the finger id from above, so this lifts engine finger 1.
    e.type = SDL_FINGERUP;
    input.handle(e);
    engine.touch().applyQueued();
    EXPECT_EQ(engine.touch().finger(1), nullptr);
}

TEST(WindowInput, FocusLossPausesTheClockAndLiftsHeldFingers) {
    auto& gl = OffscreenGl::get();
    ASSERT_TRUE(gl.ok());
    engine::Engine engine;
    WindowInput input(engine, gl.window.get());
    std::vector<bool> told;
    input.onPause = [&](bool paused) { told.push_back(paused); };

    // The press is never released, so losing focus is the only thing that can lift this finger.
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // already paused: told once
    pumpInto(input);
    EXPECT_TRUE(engine.time().paused);
    // This step applies whatever is queued for the fingers, while the paused clock must stay at
    // zero however long the step is.
    engine.step(0.5f);
    EXPECT_EQ(engine.time().time, 0.0);
    EXPECT_TRUE(engine.touch().fingers().empty());

    // Clicks while paused do nothing.
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    pumpInto(input);
    engine.touch().applyQueued();
    EXPECT_TRUE(engine.touch().fingers().empty());

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pumpInto(input);
    EXPECT_FALSE(engine.time().paused);
    engine.step(0.25f);
    engine.step(0.25f);
    EXPECT_GT(engine.time().time, 0.0);

    // Phones report going to the background with application events, not window events; both must
    // lead to the same pause.
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    input.handle(background);
    EXPECT_TRUE(engine.time().paused);
    background.type = SDL_APP_DIDENTERFOREGROUND;
    input.handle(background);
    EXPECT_FALSE(engine.time().paused);
    // Four changes from five window and application events: the minimise came while already paused
    // and adds nothing.
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
}

TEST(WindowInput, KeysAndStickGiveOneDirection) {
    engine::Engine engine;
    // Keys and sticks have no position to convert, so no window is needed.
    WindowInput input(engine, nullptr);
    auto key = [&](SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        input.handle(e);
    };
    auto stick = [&](Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        input.handle(e);
    };
    EXPECT_EQ(input.direction(), glm::vec2(0));
    key(SDL_SCANCODE_W, true);
    key(SDL_SCANCODE_RIGHT, true);
    // W gives up and the right arrow gives right. The sum (1, 1) has length 1.414 and is scaled to
    // length 1, so each part is 0.7071 and a diagonal is no faster than a straight line.
    EXPECT_NEAR(input.direction().x, 0.7071f, 1e-3f);
    EXPECT_NEAR(input.direction().y, 0.7071f, 1e-3f);
    key(SDL_SCANCODE_W, false);
    key(SDL_SCANCODE_RIGHT, false);
    // 3000 of 32767 is a deflection of about 9 percent.
    stick(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    EXPECT_EQ(input.direction(), glm::vec2(0));
    stick(SDL_CONTROLLER_AXIS_LEFTX, -32767);
    // SDL's stick y grows downwards while the direction's y grows upwards, hence the change of
    // sign.
    stick(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
    EXPECT_NEAR(input.direction().x, -0.7071f, 1e-3f);
    EXPECT_NEAR(input.direction().y, 0.7071f, 1e-3f);
}

TEST(WindowInput, EscapeAndBackArePublishedAsBackForOneFrame) {
    engine::Engine engine;
    WindowInput input(engine, nullptr);
    auto press = [&](SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        input.handle(e);
    };
    for (const SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        press(sym);
        // The press is held until publish, which makes it visible through the global Input; the
        // next publish takes it away again.
        input.publish();
        EXPECT_TRUE(engine::Input::backPressed());
        input.publish();
        EXPECT_FALSE(engine::Input::backPressed()) << "one press, one frame";
    }
    press(SDLK_ESCAPE, true);  // a held key repeating is not another press
    press(SDLK_q);
    input.publish();
    EXPECT_FALSE(engine::Input::backPressed());
}

}  // namespace

#endif
