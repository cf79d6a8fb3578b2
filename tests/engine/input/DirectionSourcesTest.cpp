/*
 * Tests how several direction sources share one current direction, and how an on-screen stick acts
 * as one of them. Each source has its own stored value and Input::direction picks among the held
 * ones, so a source letting go uncovers the one below it. The stick takes its touches during
 * engine.step.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/OnScreenStick.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace {

using engine::DirectionSource;
using engine::Input;

class DirectionSources : public ::testing::Test {
protected:
    // Input is static and outlives a test, so it is cleared on both sides to keep a held direction
    // from leaking.
    DirectionSources() { Input::reset(); }
    ~DirectionSources() override { Input::reset(); }
    engine::Engine engine;
};

TEST_F(DirectionSources, TheFirstHeldSourceWinsAndReleasingFallsBack) {
    Input::setDirection(DirectionSource::Device, {1.0f, 0.0f, true});
    // Script wins although Device was held first, so rank decides, not time.
    Input::setDirection(DirectionSource::Script, {0.0f, -1.0f, true});
    EXPECT_FLOAT_EQ(Input::direction().y, -1.0f);
    // An idle keyboard written every frame does not undo the script.
    Input::setDirection(DirectionSource::Device, {});
    EXPECT_TRUE(Input::direction().pressed);
    EXPECT_FLOAT_EQ(Input::direction().y, -1.0f);
    Input::setDirection(DirectionSource::Device, {1.0f, 0.0f, true});
    Input::setDirection(DirectionSource::Script, {});
    EXPECT_FLOAT_EQ(Input::direction().x, 1.0f);
    Input::setDirection(DirectionSource::Device, {});
    EXPECT_FALSE(Input::direction().pressed);
}

TEST_F(DirectionSources, OnScreenStickFollowsTheFingerThatTookItAndReleasesOnLift) {
    // At the reference size canvas units equal pixels, so touches and the rect share numbers.
    engine::Screen::setSize(engine::kReferenceScreen);
    engine::Object& canvas = engine.scene().createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::Object& base = engine.scene().createObject("Stick", &canvas);
    auto& rect = base.addComponent<engine::RectTransform>();
    rect.setAnchor({0.0f, 0.0f});
    rect.setAnchoredPosition({150.0f, 1100.0f});
    rect.setSizeDelta({200.0f, 200.0f});
    auto& stick = base.addComponent<engine::OnScreenStick>();
    engine::TouchInput& touch = engine.touch();

    touch.fingerDown(3, {500.0f, 500.0f});  // outside the base: not the stick's
    engine.step(0.02f);
    EXPECT_FALSE(Input::direction().pressed);
    touch.fingerDown(1, {200.0f, 1100.0f});  // half a radius right of the centre
    engine.step(0.02f);
    EXPECT_TRUE(stick.held());
    // The rect is 200 wide, so the radius is 100 and 50 pixels give 0.5.
    EXPECT_NEAR(Input::direction().x, 0.5f, 1e-4f);
    EXPECT_NEAR(Input::direction().y, 0.0f, 1e-4f);
    // 300 pixels up is three radii, cut to 1. Screen y runs down but the direction's y runs up,
    // hence +1.
    touch.fingerMove(1, {150.0f, 800.0f});  // far above: clamped to full tilt up
    touch.fingerMove(3, {0.0f, 0.0f});      // the other finger changes nothing
    engine.step(0.02f);
    EXPECT_NEAR(Input::direction().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Input::direction().y, 1.0f, 1e-4f);
    touch.fingerUp(1);
    engine.step(0.02f);
    EXPECT_FALSE(stick.held());
    EXPECT_FALSE(Input::direction().pressed);
}

}  // namespace
