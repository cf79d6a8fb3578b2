// A finger going down on a scene the size of the crop puzzle: the selector's
// interface hit test, then the camera ray and the selectable it picks. The goal
// is under 5 us from the down event to the selection.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/input/DragTranslate.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/UIHitTest.h"

using namespace engine;

namespace {

// A 7 x 7 board of fields with a crop view each, the hand with its two crops,
// the bomb, and a canvas of panels holding ten buttons among labels and images.
struct CropSizedScene {
    // The pointers below lead into this engine's scene, so they are good only as long as this
    // struct lives.
    Engine engine;
    Camera* camera = nullptr;
    Selector* selector = nullptr;
    Selectable* hand = nullptr;
    Button* lastButton = nullptr;  // the top-most one on show

    CropSizedScene() {
        Scene& scene = engine.scene();
        Object& eye = scene.createObject("Main Camera");
        eye.setTag("MainCamera");
        // x = 3 is the board's middle column. From z = -6 the camera looks over the hand at z = -2
        // towards the rows at z = 0 to 6.
        eye.transform().setPosition({3.0f, 9.0f, -6.0f});
        eye.transform().lookAt({3.0f, 0.0f, 2.0f});
        camera = &eye.addComponent<Camera>();
        selector = &scene.createObject("Selector").addComponent<Selector>();
        selector->layers = kAllLayers;

        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 7; ++c) {
                Object& field = scene.createObject("Field " + std::to_string(r) + "," + std::to_string(c));
                field.transform().setPosition({float(c), 0.0f, float(r)});
                // Fields get a collider but no Selectable, so the board gives the ray 49 boxes to
                // deal with and no object to select.
                field.addComponent<BoxCollider>().setSize({0.9f, 0.2f, 0.9f});
                scene.createObject("Crop", &field);
            }
        }
        Object& handObject = scene.createObject("Hand");
        handObject.transform().setPosition({3.0f, 0.5f, -2.0f});
        // The Selectable sits on the hand while the colliders sit on its crops, so a pick has to
        // get from the box it hits to the parent's Selectable.
        hand = &handObject.addComponent<Selectable>();
        handObject.addComponent<DragTranslate>();
        for (float x : {-0.55f, 0.55f}) {
            Object& crop = scene.createObject("Hand crop", &handObject);
            crop.transform().setLocalPosition({x, 0.0f, 0.0f});
            crop.addComponent<BoxCollider>().setSize({1.0f, 0.6f, 1.0f});
        }
        Object& bomb = scene.createObject("Bomb");
        bomb.transform().setPosition({6.0f, 0.5f, -2.0f});
        bomb.addComponent<SphereCollider>().setRadius(0.5f);
        bomb.addComponent<Selectable>();
        bomb.addComponent<DragTranslate>();

        Object& canvasObject = scene.createObject("Canvas");
        canvasObject.addComponent<Canvas>();
        for (int p = 0; p < 3; ++p) {
            Object& panel = scene.createObject("Panel " + std::to_string(p), &canvasObject);
            auto& panelRect = panel.addComponent<RectTransform>();
            panelRect.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
            panel.addComponent<Image>();
            // Its three buttons exist but must not be hit, which leaves seven of the ten on show.
            panel.setActive(p != 2);  // the end panel waits hidden
            for (int i = 0; i < 4; ++i) {
                Object& label = scene.createObject("Label", &panel);
                label.addComponent<RectTransform>();
                label.addComponent<Text>();
            }
            for (int b = 0; b < (p == 0 ? 4 : 3); ++b) {
                Object& buttonObject = scene.createObject("Button", &panel);
                auto& rect = buttonObject.addComponent<RectTransform>();
                rect.setAnchor({0.0f, 0.0f});
                // Buttons of 100 by 80 stand 120 apart in a row and the rows 100 apart, so they
                // never overlap one another.
                rect.setAnchoredPosition({60.0f + 120.0f * float(b), 60.0f + 100.0f * float(p)});
                rect.setSizeDelta({100.0f, 80.0f});
                buttonObject.addComponent<Image>();
                Button& button = buttonObject.addComponent<Button>();
                // Skips the hidden panel, so this ends as the third button of panel 1, anchored at
                // (60 + 240, 60 + 100) = (300, 160).
                if (p != 2) lastButton = &button;
            }
        }
        // One frame runs here, so its work stays out of the timed loops and the points are
        // computed on a scene that has been stepped.
        engine.step(1.0f / 60.0f);
    }

    // On the hand's left crop.
    glm::vec2 handPoint() const {
        // Aims at a crop and not at the hand's own position: the crops are 1.0 wide and 1.1 apart,
        // so the middle of the hand falls in the gap between them.
        return glm::vec2(camera->worldToScreen(hand->transform().children().front()->position()));
    }
};

void BM_InterfaceHitTestMiss(benchmark::State& state) {
    CropSizedScene s;
    const glm::vec2 at = s.handPoint();
    // Checked once, untimed: a hit would make this measure another path. After SkipWithError the
    // loop below runs no iteration.
    if (UIHitTest::topmostButton(s.engine, at)) state.SkipWithError("a button covers the hand");
    for (auto _ : state) benchmark::DoNotOptimize(UIHitTest::topmostButton(s.engine, at));
}

void BM_Pick(benchmark::State& state) {
    CropSizedScene s;
    const glm::vec2 at = s.handPoint();
    // Makes sure the timed picks find the hand; a ray that found nothing could be cheaper and
    // would give a misleading figure.
    if (s.selector->pick(at) != s.hand) state.SkipWithError("the hand is not under the finger");
    for (auto _ : state) benchmark::DoNotOptimize(s.selector->pick(at));
}

// The whole path from the event: the button test, the ray, the select event.
// The lift that resets the selection is timed with it.
void BM_FingerDownToSelectionAndLift(benchmark::State& state) {
    CropSizedScene s;
    const glm::vec2 at = s.handPoint();
    TouchInput& touch = s.engine.touch();
    // Each round ends with the lift of the same finger id, so the next down starts from an
    // unselected hand.
    for (auto _ : state) {
        touch.fingerDown(1, at);
        touch.applyQueued();
        benchmark::DoNotOptimize(s.hand->isSelected());
        touch.fingerUp(1);
        touch.applyQueued();
    }
    // The loop always ends on a lift, so one more down without a lift is needed to see that the
    // selection really happens. An error set here still marks the finished run as failed.
    touch.fingerDown(1, at);
    touch.applyQueued();
    if (!s.hand->isSelected()) state.SkipWithError("the hand was not selected");
}

void BM_FingerDownOnButtonAndLift(benchmark::State& state) {
    CropSizedScene s;
    // Computed once before the timer starts, so the layout query is not part of the result.
    const glm::vec2 at = s.lastButton->getComponent<RectTransform>()->screenRect().center();
    int clicks = 0;
    // The handler holds clicks by reference and runs inside the timed loop, so it does no more
    // than an increment.
    auto count = s.lastButton->clicked.subscribe([&] { ++clicks; });
    TouchInput& touch = s.engine.touch();
    for (auto _ : state) {
        touch.fingerDown(1, at);
        touch.applyQueued();
        touch.fingerUp(1);
        touch.applyQueued();
    }
    // One down and one lift on the same spot must give exactly one click, so any lost or doubled
    // click shows up as a difference in the totals.
    if (clicks != int(state.iterations())) state.SkipWithError("the button did not click every time");
}

// Runs each benchmark seven times and prints only the aggregates, such as mean and median, which
// evens out noise between runs. In this unit the 5 us goal reads as 5000 ns.
#define TOUCH_BENCH(fn) BENCHMARK(fn)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond)
TOUCH_BENCH(BM_InterfaceHitTestMiss);
TOUCH_BENCH(BM_Pick);
TOUCH_BENCH(BM_FingerDownToSelectionAndLift);
TOUCH_BENCH(BM_FingerDownOnButtonAndLift);

}  // namespace

BENCHMARK_MAIN();
