/*
 * Checks where interface elements end up on screens of different sizes and which button a click
 * there reaches. An element's rectangle is worked out from its anchors, pivot, position and size
 * within its parent, in canvas units, and the canvas scale turns it into pixels. UIHitTest goes
 * the other way: it takes a point in pixels and the screen size and finds the topmost button that
 * accepts it. The screen size is passed to these calls, so one test can try several windows
 * without opening any.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHitTest.h"

using namespace engine;

namespace {

// A thousandth of a unit allows for float rounding in the scaling; `what` tells apart several
// checks made in one test.
void expectRect(const Rect& r, glm::vec2 min, glm::vec2 size, const char* what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.size.x, size.x, 1e-3f) << what;
    EXPECT_NEAR(r.size.y, size.y, 1e-3f) << what;
}

struct UIFixture : ::testing::Test {
    Engine engine;
    Object& canvasObject = engine.scene().createObject("Canvas");
    Canvas& canvas = canvasObject.addComponent<Canvas>();

    // Makes a child object with all five layout values set. The vertical axis points down: an
    // anchor of 1 is the bottom edge, and a negative y position moves up from it.
    RectTransform& element(const char* name, Object& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                           glm::vec2 position, glm::vec2 size) {
        Object& o = engine.scene().createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.setAnchors(anchorMin, anchorMax);
        rt.setPivot(pivot);
        rt.setAnchoredPosition(position);
        rt.setSizeDelta(size);
        return rt;
    }
};

}  // namespace

// A full-screen panel, and a button pinned 40 units above the bottom edge, centred.
TEST_F(UIFixture, AnchorsFollowTheScreenAndTheCanvasScales) {
    // Anchors on opposite corners with a size of zero make the element exactly as large as its
    // parent; the size is added to the span between the anchors.
    RectTransform& panel = element("Panel", canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The pivot is the middle of its bottom edge, 40 above the canvas bottom: at (360, 1240) on
    // 720 x 1280. Less half the width and the full height, the top-left is (260, 1160).
    RectTransform& button = element("Next", panel.object(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {200, 80});
    struct Case {
        glm::vec2 screen;
        float scale;
        glm::vec2 canvasSize;
        glm::vec2 buttonMin;  // in screen pixels
    };
    const Case cases[] = {
        {{720, 1280}, 1.0f, {720, 1280}, {260, 1160}},
        {{360, 640}, 0.5f, {720, 1280}, {130, 580}},
        {{1080, 1920}, 1.5f, {720, 1280}, {390, 1740}},
        // A square window: the reference height fits, the canvas gains width.
        {{1280, 1280}, 1.0f, {1280, 1280}, {540, 1160}},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(canvas.scaleFactor(c.screen), c.scale);
        expectRect(panel.screenRect(c.screen), {0, 0}, c.screen, "panel");
        // Dividing by the scale gives canvas units: 390 / 1.5 = 260. So the button keeps its size
        // of 200 x 80 there on each screen.
        expectRect(button.canvasRect(c.screen), c.buttonMin / c.scale, {200, 80}, "button canvas rect");
        expectRect(button.screenRect(c.screen), c.buttonMin, glm::vec2(200, 80) * c.scale, "button screen rect");
        EXPECT_NEAR(canvas.size(c.screen).x, c.canvasSize.x, 1e-3f);
    }
    canvas.setScaleMode(Canvas::ScaleMode::MatchHeight);
    // Only the height counts in this mode: 720 / 1280 = 0.5625.
    EXPECT_FLOAT_EQ(canvas.scaleFactor({1280, 720}), 0.5625f);
}

TEST_F(UIFixture, LocalScaleShrinksAnElementAndItsChildrenAboutThePivot) {
    RectTransform& box = element("Box", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    RectTransform& corner = element("Corner", box.object(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    box.transform().setLocalScale({0.5f, 0.5f, 1});
    const glm::vec2 screen{720, 1280};
    // The centre stays at (360, 640), and 400 * 0.5 = 200, so the top-left moves in to (260, 540).
    expectRect(box.canvasRect(screen), {260, 540}, {200, 200}, "box");
    // The child keeps its place in the shrunken corner and is itself halved to 50.
    expectRect(corner.canvasRect(screen), {260, 540}, {50, 50}, "corner");
}

TEST_F(UIFixture, ReparentingKeepsTheOnScreenPlacement) {
    // Offset and inset from the canvas on purpose, so a move that only copied the child's own
    // values to the new parent would shift it.
    RectTransform& game = element("Game", canvasObject, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {10, 20}, {-40, 0});
    RectTransform& goal = element("Goal", game.object(), {1, 0}, {1, 0}, {1, 0}, {-30, 50}, {160, 90});
    const glm::vec2 screen{1080, 1920};
    const Rect before = goal.screenRect(screen);
    goal.setParentKeepingPlacement(canvasObject, screen);
    EXPECT_EQ(goal.transform().parent(), &canvasObject.transform());
    expectRect(goal.screenRect(screen), before.min, before.size, "after moving up");
    // The way back starts from the values the first move worked out, so errors from both
    // directions would show here.
    goal.setParentKeepingPlacement(game.object(), screen);
    expectRect(goal.screenRect(screen), before.min, before.size, "after moving back");
}

TEST_F(UIFixture, WorldSpaceCanvasPlacesCornersOnItsTransform) {
    Object& label = engine.scene().createObject("Points");
    auto& worldCanvas = label.addComponent<Canvas>();
    worldCanvas.setRenderMode(Canvas::RenderMode::WorldSpace);
    auto& root = label.addComponent<RectTransform>();
    // 200 x 100 units at a scale of 0.01 are 2 x 1 in the world, centred on (0, 2, 0).
    root.setSizeDelta({200, 100});
    label.transform().setPosition({0, 2, 0});
    label.transform().setLocalScale(glm::vec3(0.01f));
    RectTransform& text = element("Label", label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    // The label is 1 x 0.5 in the world, so its corners lie 0.5 to each side and 0.25 above and
    // below y = 2. World y points up, unlike in the interface, so the top corner has the larger y.
    const auto corners = text.worldCorners();
    EXPECT_NEAR(corners[0].x, -0.5f, 1e-5f);   // top-left
    EXPECT_NEAR(corners[0].y, 2.25f, 1e-5f);
    EXPECT_NEAR(corners[2].x, 0.5f, 1e-5f);    // bottom-right
    EXPECT_NEAR(corners[2].y, 1.75f, 1e-5f);
    EXPECT_FLOAT_EQ(worldCanvas.scaleFactor(), 1.0f);
}

TEST_F(UIFixture, GroupAlphasMultiplyDownTheHierarchy) {
    RectTransform& panel = element("Panel", canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform& inner = element("Inner", panel.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& outerGroup = panel.object().addComponent<CanvasGroup>();
    auto& innerGroup = inner.object().addComponent<CanvasGroup>();
    auto& text = inner.object().addComponent<Text>();
    text.setColor({1, 0, 0, 0.8f});
    outerGroup.setAlpha(0.5f);
    innerGroup.setAlpha(0.5f);
    EXPECT_FLOAT_EQ(innerGroup.effectiveAlpha(), 0.25f);
    // 0.8 of its own times 0.5 times 0.5 = 0.2. The colour channels are left as they are.
    EXPECT_FLOAT_EQ(text.drawColor().a, 0.2f);
    EXPECT_FLOAT_EQ(text.drawColor().r, 1.0f);
    // A disabled group drops out of the product, leaving 0.8 * 0.5 = 0.4.
    outerGroup.setEnabled(false);
    EXPECT_FLOAT_EQ(text.drawColor().a, 0.4f);
    // Values above 1 are held at 1.
    innerGroup.setAlpha(3.0f);
    EXPECT_FLOAT_EQ(innerGroup.alpha(), 1.0f);
}

namespace {

// Two overlapping buttons in one panel; Front is the later sibling.
struct HitFixture : UIFixture {
    // The members are built in declaration order, and later ones use earlier ones, so each parent
    // has to stand before its children.
    RectTransform& panel = element("Panel", canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    CanvasGroup& group = panel.object().addComponent<CanvasGroup>();
    RectTransform& backRect = element("Back", panel.object(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300});
    Button& back = backRect.object().addComponent<Button>();
    // Sits between the panel and Front only to carry a group of its own, so Front can be faded or
    // blocked without touching Back. It has no rectangle, and Front is still placed as if directly
    // in the panel.
    Object& frontHolder = engine.scene().createObject("FrontHolder", &panel.object());
    CanvasGroup& frontGroup = frontHolder.addComponent<CanvasGroup>();
    RectTransform& frontRect = element("Front", frontHolder, {0, 0}, {0, 0}, {0, 0}, {200, 200}, {300, 300});
    Button& front = frontRect.object().addComponent<Button>();
    int backClicks = 0, frontClicks = 0;
    // Kept as members so that they last for the whole test. Being declared after the counters,
    // they are destroyed before them.
    Subscription s1 = back.clicked.subscribe([this] { ++backClicks; });
    Subscription s2 = front.clicked.subscribe([this] { ++frontClicks; });
};

}  // namespace

TEST_F(HitFixture, TopmostAcceptingButtonWins) {
    struct Case {
        const char* what;
        // Runs on the fixture just before the hit test; an empty one tests the untouched layout.
        std::function<void(HitFixture&)> change;
        glm::vec2 point;  // on the 720 x 1280 reference screen
        const char* expected;  // name of the hit button, or nullptr
    };
    const Case cases[] = {
        {"overlap: the later sibling", [](HitFixture&) {}, {250, 250}, "Front"},
        {"only under the back one", [](HitFixture&) {}, {150, 150}, "Back"},
        {"outside both", [](HitFixture&) {}, {600, 1000}, nullptr},
        // A button's rectangle holds all four of its edges: Front spans 200..500
        // on both axes, so its right and bottom edges (500) are in, 500.5 is out.
        {"front's right edge", [](HitFixture&) {}, {500, 300}, "Front"},
        {"just past front's right edge", [](HitFixture&) {}, {500.5f, 300}, nullptr},
        {"front's bottom edge", [](HitFixture&) {}, {450, 500}, "Front"},
        {"just past front's bottom edge", [](HitFixture&) {}, {450, 500.5f}, nullptr},
        {"back's left edge", [](HitFixture&) {}, {100, 150}, "Back"},
        {"back's top edge", [](HitFixture&) {}, {150, 100}, "Back"},
        {"just before back's left edge", [](HitFixture&) {}, {99.5f, 150}, nullptr},
        {"front inactive", [](HitFixture& f) { f.frontRect.object().setActive(false); }, {250, 250}, "Back"},
        {"front's group at alpha 0", [](HitFixture& f) { f.frontGroup.setAlpha(0.0f); }, {250, 250}, "Back"},
        {"front's group not interactable", [](HitFixture& f) { f.frontGroup.setInteractable(false); }, {250, 250}, "Back"},
        {"front button not interactable", [](HitFixture& f) { f.front.setInteractable(false); }, {250, 250}, "Back"},
        {"whole panel at alpha 0", [](HitFixture& f) { f.group.setAlpha(0.0f); }, {250, 250}, nullptr},
        {"canvas inactive", [](HitFixture& f) { f.canvasObject.setActive(false); }, {250, 250}, nullptr},
        {"back moved last", [](HitFixture& f) { f.backRect.transform().setSiblingIndex(5); }, {250, 250}, "Back"},
    };
    for (const Case& c : cases) {
        // Undo the previous case's change.
        frontRect.object().setActive(true);
        canvasObject.setActive(true);
        frontGroup.setAlpha(1.0f);
        frontGroup.setInteractable(true);
        front.setInteractable(true);
        group.setAlpha(1.0f);
        // Puts Back before Front's holder again. The last case asks for index 5, beyond the two
        // children, to make it the last.
        backRect.transform().setSiblingIndex(0);
        c.change(*this);
        // On the reference screen the scale is 1, so the points are pixels and canvas units at
        // once.
        Button* hit = UIHitTest::topmostButton(engine, c.point, {720, 1280});
        if (c.expected) {
            // Stops the test here, because the next line reads through the pointer.
            ASSERT_NE(hit, nullptr) << c.what;
            EXPECT_EQ(hit->object().name(), c.expected) << c.what;
        } else {
            EXPECT_EQ(hit, nullptr) << c.what;
        }
    }
}

TEST_F(HitFixture, ClickOnAResizedWindowUsesTheCanvasScale) {
    // The same reference point on half- and one-and-a-half-size windows.
    EXPECT_EQ(UIHitTest::click(engine, {125, 125}, {360, 640}), &front);
    // 225 / 1.5 = 150, which lies on Back alone. Taken as unscaled units, 225 would be in the
    // overlap and hit Front.
    EXPECT_EQ(UIHitTest::click(engine, {225, 225}, {1080, 1920}), &back);
    EXPECT_EQ(UIHitTest::click(engine, {340, 340}, {360, 640}), nullptr);  // 680 reference units: past both
    // One each: the third click, which met no button, called no subscriber.
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);
    front.setInteractable(false);
    // The button refuses by itself, without the hit test in front of it, and reports that it did.
    EXPECT_FALSE(front.click());
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(HitFixture, HigherSortingOrderCanvasTakesTheClick) {
    Object& overlayObject = engine.scene().createObject("Overlay");
    auto& overlay = overlayObject.addComponent<Canvas>();
    // Covers the whole reference screen, so only the sorting order decides which canvas gets the
    // point.
    RectTransform& popupRect = element("Popup", overlayObject, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {720, 1280});
    Button& popup = popupRect.object().addComponent<Button>();
    overlay.setSortingOrder(-1);
    EXPECT_EQ(UIHitTest::topmostButton(engine, {250, 250}, {720, 1280}), &front);
    overlay.setSortingOrder(1);
    EXPECT_EQ(UIHitTest::topmostButton(engine, {250, 250}, {720, 1280}), &popup);
}

// The screen canvases come from the enabled list: switched off, destroyed or
// world-space ones drop out at once, equal orders keep the order they were made.
TEST_F(UIFixture, ScreenCanvasesFollowEnableDisableAndDestroy) {
    Object& second = engine.scene().createObject("Second");
    Canvas& later = second.addComponent<Canvas>();
    Object& third = engine.scene().createObject("World");
    third.addComponent<RectTransform>();
    // Enabled and in the same scene, but it stands in the world and must not be listed.
    third.addComponent<Canvas>().setRenderMode(Canvas::RenderMode::WorldSpace);
    const std::vector<Scene*> scenes{&engine.persistentScene(), &engine.scene()};
    using List = std::vector<Canvas*>;
    EXPECT_EQ(UIHitTest::screenCanvases(scenes), (List{&canvas, &later}));
    canvas.setEnabled(false);
    EXPECT_EQ(UIHitTest::screenCanvases(scenes), (List{&later}));
    canvas.setEnabled(true);
    EXPECT_EQ(UIHitTest::screenCanvases(scenes), (List{&canvas, &later}));  // made first, still first
    // The lower order comes first, so the list runs from the bottom canvas to the top one.
    later.setSortingOrder(-1);
    EXPECT_EQ(UIHitTest::screenCanvases(scenes), (List{&later, &canvas}));
    second.destroy();
    // Gone from the list as soon as it is marked for destruction, before the frame that carries it
    // out; the step below must not change the result.
    EXPECT_EQ(UIHitTest::screenCanvases(scenes), (List{&canvas}));
    engine.step(0.1f);
    EXPECT_EQ(UIHitTest::screenCanvases(scenes), (List{&canvas}));
    // The canvases belong to the other scene, so only the scenes passed in are searched.
    EXPECT_EQ(UIHitTest::screenCanvases({&engine.persistentScene()}), List{});
}

// A phone held either way: the reference turns with the screen, so a unit has
// as many pixels upright as on its side, and an element takes its landscape
// place (against the canvas, from inside a centred frame) only on its side.
TEST_F(UIFixture, LandscapePlacementsTakeOverOnScreensWiderThanTall) {
    canvas.setScaleMode(Canvas::ScaleMode::FitTurnedReference);
    // As large as the upright reference and centred, so it doesn't fill a screen on its side.
    RectTransform& frame = element("Frame", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {720, 1280});
    // The upright place: the pivot is the centre, so the top-left is 652 - 46 = 606 and 62 - 46 =
    // 16.
    RectTransform& corner = element("Corner", frame.object(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {652, 62}, {92, 92});
    RectTransform::Placement side;
    side.anchorMin = side.anchorMax = {1, 0};
    side.anchoredPosition = {-68, 62};
    side.sizeDelta = {92, 92};
    // Measures the anchors against the canvas instead of the parent. On 1280 x 720 the top-left is
    // then 1280 - 68 - 46 = 1166 from the left, outside the frame, which ends at 1000.
    side.onCanvas = true;
    corner.setLandscape(side);
    struct Case {
        glm::vec2 screen;
        float scale;
        bool landscape;
        glm::vec2 cornerMin;  // in screen pixels
    };
    // On the square screen the frame starts at (1280 - 720) / 2 = 280, so the corner is at 280 +
    // 606 = 886. Equal sides don't count as landscape.
    const Case cases[] = {
        {{720, 1280}, 1.0f, false, {606, 16}},
        {{360, 640}, 0.5f, false, {303, 8}},
        {{1280, 720}, 1.0f, true, {1166, 16}},
        {{640, 360}, 0.5f, true, {583, 8}},
        {{1280, 1280}, 1.0f, false, {886, 16}},  // square: the portrait place, in a frame centred on the wider canvas
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
        EXPECT_FLOAT_EQ(canvas.scaleFactor(c.screen), c.scale);
        EXPECT_EQ(canvas.landscape(c.screen), c.landscape);
        expectRect(corner.screenRect(c.screen), c.cornerMin, glm::vec2(92, 92) * c.scale, "corner");
    }
    // Moving to another parent on a landscape screen keeps it where it is in both placements.
    Object& other = engine.scene().createObject("Other", &canvasObject);
    // Stretched over the whole canvas, so it differs from the old parent in size on a wide screen.
    other.addComponent<RectTransform>().setAnchors({0, 0}, {1, 1});
    other.getComponent<RectTransform>()->setSizeDelta({0, 0});
    corner.setParentKeepingPlacement(other, {1280, 720});
    expectRect(corner.screenRect({1280, 720}), {1166, 16}, {92, 92}, "moved, landscape");
    // The move was made for a landscape screen, yet the upright placement has to be converted to
    // the new parent as well.
    expectRect(corner.screenRect({720, 1280}), {606, 16}, {92, 92}, "moved, portrait");
}
