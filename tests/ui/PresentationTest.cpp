/*
 * Checks small components that shape how a scene is presented: labels that face the camera,
 * interface drawn with another depth comparison, shader values shared by all materials, layers
 * passed down a hierarchy, and a camera offset driven by the gyroscope. Each test builds a few
 * objects, sets the components up, steps the engine where needed and reads back transforms,
 * materials, global values or log lines. The shader values and the gyroscope are global state, so
 * the fixture clears them around each test.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraFollow.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Gyroscope.h"
#include "engine/render/GlobalShaderValues.h"
#include "engine/scene/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/GlobalShaderParams.h"
#include "ui/GyroCameraOffset.h"
#include "ui/SetLayerRecursive.h"
#include "ui/UIBillboard.h"
#include "ui/UIWorldSpaceOverlay.h"

namespace {

using testsupport::EngineTest;

class PresentationTest : public EngineTest {
protected:
    // Clearing at both ends keeps values left by tests outside this fixture from leaking in, and
    // those set here from leaking out.
    PresentationTest() {
        engine::GlobalShaderValues::clear();
        engine::Gyroscope::instance().reset();
    }
    ~PresentationTest() override {
        engine::GlobalShaderValues::clear();
        engine::Gyroscope::instance().reset();
    }

    // The billboard under test is given no camera, so this one carries the MainCamera tag to be
    // found as the main one.
    engine::Object& camera(const glm::vec3& eulerDegrees) {
        engine::Object& o = object("Main Camera");
        o.setTag("MainCamera");
        o.addComponent<engine::Camera>();
        o.transform().setEulerAngles(eulerDegrees);
        return o;
    }
    engine::Text& text(engine::Object& parent, const std::string& name) {
        engine::Object& o = object(name, &parent);
        o.addComponent<engine::RectTransform>();
        return o.addComponent<engine::Text>();
    }
};

TEST_F(PresentationTest, BillboardTurnsAndRollsWithTheCamera) {
    engine::Object& cam = camera({50.0f, 20.0f, 30.0f});  // pitched, turned and rolled 30 degrees
    engine::Object& label = object("Label");
    label.transform().setPosition({1.0f, 2.0f, 3.0f});
    // The label starts out facing elsewhere, so a match after the step can come from the component
    // alone.
    label.transform().setEulerAngles({0.0f, 70.0f, 0.0f});
    label.addComponent<UIBillboard>();
    step();
    const engine::Transform& t = label.transform();
    EXPECT_LT(glm::length(t.forward() - cam.transform().forward()), 1e-4f);
    // Comparing forward alone would miss the roll, because turning about the viewing axis leaves
    // forward unchanged. Up shows the 30 degrees.
    EXPECT_LT(glm::length(t.up() - cam.transform().up()), 1e-4f);
    EXPECT_LT(glm::length(t.position() - glm::vec3(1.0f, 2.0f, 3.0f)), 1e-5f);

    // The camera rolls back to level: the label follows in the next frame.
    cam.transform().setEulerAngles({50.0f, 20.0f, 0.0f});
    step();
    EXPECT_LT(glm::length(t.up() - cam.transform().up()), 1e-4f);
}

TEST_F(PresentationTest, OverlayGivesGraphicsSharingAMaterialOneCopy) {
    engine::Object& panel = object("Panel");
    panel.addComponent<engine::Canvas>().setRenderMode(engine::Canvas::RenderMode::WorldSpace);
    panel.addComponent<engine::RectTransform>();
    engine::Text& first = text(panel, "First");
    engine::Text& second = text(panel, "Second");  // both draw with the default interface material
    auto swatch = std::make_shared<engine::Material>("Swatch");
    engine::Object& imageObject = object("Swatch", &panel);
    imageObject.addComponent<engine::RectTransform>();
    auto& image = imageObject.addComponent<engine::Image>();
    image.setMaterial(swatch);
    engine::Text& hidden = text(panel, "Hidden");
    hidden.object().setActive(false);  // inactive graphics are not gathered
    // Added last, when the three active graphics are in place and the fourth is already switched
    // off, as the component works from what it finds.
    auto& overlay = panel.addComponent<UIWorldSpaceOverlay>();
    step();

    // Three graphics were gathered but they use two source materials, the default and the swatch.
    // The map holds one copy per source, not per graphic.
    EXPECT_EQ(overlay.materialMappings.size(), 2u);
    // Asserted first because two null materials would also compare equal below, and because the
    // material is dereferenced.
    ASSERT_TRUE(first.material());
    EXPECT_EQ(first.material(), second.material());
    EXPECT_NE(first.material(), engine::Graphic::defaultMaterial());
    // With the comparison Always, the depth test passes whatever lies in front, so the panel is
    // drawn over the world.
    EXPECT_EQ(first.material()->getInt(engine::kDepthTestModeProperty), static_cast<int>(engine::CompareFunction::Always));
    EXPECT_NE(image.material(), swatch);
    EXPECT_EQ(image.material()->name(), "Swatch");
    EXPECT_EQ(image.material()->getInt(engine::kDepthTestModeProperty), static_cast<int>(engine::CompareFunction::Always));
    // The sources stay as they were: other graphics using them keep their depth test.
    EXPECT_EQ(swatch->getInt(engine::kDepthTestModeProperty, -1), -1);
    // The second argument is what getInt returns for a property that is not set, so -1 shows that
    // the shared default was not written to.
    EXPECT_EQ(engine::Graphic::defaultMaterial()->getInt(engine::kDepthTestModeProperty, -1), -1);
    EXPECT_FALSE(hidden.material());
}

TEST_F(PresentationTest, OverlayTreatsOnlyTheListedGraphicsWithTheChosenComparison) {
    engine::Object& panel = object("Panel");
    panel.addComponent<engine::RectTransform>();
    engine::Text& listed = text(panel, "Listed");
    engine::Text& other = text(panel, "Other");
    auto& overlay = panel.addComponent<UIWorldSpaceOverlay>();
    // Both settings are made before the first step, since that is when the materials are replaced.
    overlay.desiredUIComparison = engine::CompareFunction::Greater;
    // A filled list takes the place of the search through the panel's children: the other text
    // keeps its null material although it sits on the same panel.
    overlay.uiElementsToApplyTo = {engine::Handle<engine::Graphic>(&listed)};
    step();
    ASSERT_TRUE(listed.material());
    EXPECT_EQ(listed.material()->getInt(engine::kDepthTestModeProperty), static_cast<int>(engine::CompareFunction::Greater));
    EXPECT_FALSE(other.material());
}

TEST_F(PresentationTest, GlobalShaderParamsSetWhileEnabledAndClearWhenDisabled) {
    using engine::GlobalShaderValues;
    engine::Object& o = object("Globals");
    std::vector<ShaderParam> params(4);
    params[0].dataType = ShaderParam::DataType::Float;
    params[0].propertyName = "_Wind";
    params[0].floatValue = 0.7f;
    params[1].dataType = ShaderParam::DataType::Vector;
    params[1].propertyName = "_Sway";
    params[1].vectorValue = {1, 2, 3, 4};
    params[2].dataType = ShaderParam::DataType::Color;
    params[2].propertyName = "_GlobalTint";
    params[2].colorValue = {0.5f, 0.6f, 1.0f, 0.8f};
    params[3].dataType = ShaderParam::DataType::Texture;
    params[3].propertyName = "_Noise";
    params[3].textureValue = "white";
    {
        // The scope holds back the component's start until the closing brace. Without it the
        // component would be enabled with an empty list, and the values are read below without a
        // step in between.
        engine::Engine::ConstructionScope scope(engine);
        o.addComponent<GlobalShaderParams>().shaderParams = params;
    }
    auto& globals = *o.getComponent<GlobalShaderParams>();
    EXPECT_FLOAT_EQ(GlobalShaderValues::getFloat("_Wind"), 0.7f);
    EXPECT_EQ(GlobalShaderValues::getVector("_Sway"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(GlobalShaderValues::getColor("_GlobalTint"), engine::Color(0.5f, 0.6f, 1.0f, 0.8f));
    EXPECT_EQ(GlobalShaderValues::getTexture("_Noise"), "white");

    globals.setEnabled(false);
    // A cleared name reads as the zero of its type: 0 for the float, zero vectors, a colour whose
    // alpha is 0 as well, and an empty texture name.
    EXPECT_EQ(GlobalShaderValues::getFloat("_Wind"), 0.0f);
    EXPECT_EQ(GlobalShaderValues::getVector("_Sway"), glm::vec4(0.0f));
    EXPECT_EQ(GlobalShaderValues::getColor("_GlobalTint"), engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(GlobalShaderValues::getTexture("_Noise"), "");

    // The component keeps its list while disabled, so enabling it again is enough to publish the
    // same values.
    globals.setEnabled(true);
    EXPECT_EQ(GlobalShaderValues::getColor("_GlobalTint"), engine::Color(0.5f, 0.6f, 1.0f, 0.8f));
    EXPECT_EQ(GlobalShaderValues::getTexture("_Noise"), "white");

    // The record reads back from JSON as written.
    const ShaderParam copy = nlohmann::json(params[2]).get<ShaderParam>();
    EXPECT_EQ(copy.dataType, ShaderParam::DataType::Color);
    EXPECT_EQ(copy.propertyName, "_GlobalTint");
    EXPECT_EQ(copy.colorValue, params[2].colorValue);
}

TEST_F(PresentationTest, SetLayerRecursiveReachesEveryLevel) {
    engine::Object& root = object("Root");
    root.setLayer(engine::Layers::UI);
    engine::Object& a = object("A", &root);
    engine::Object& b = object("B", &a);
    engine::Object& c = object("C", &b);
    engine::Object& sibling = object("Sibling", &root);
    engine::Object& outside = object("Outside");
    // C starts on a layer of its own, three levels down, so the test also shows that a layer
    // already set is overwritten.
    c.setLayer(7);
    root.addComponent<SetLayerRecursive>();
    step();
    for (engine::Object* o : {&root, &a, &b, &c, &sibling}) EXPECT_EQ(o->layer(), engine::Layers::UI) << o->name();
    // The object has no parent in the tree and must keep the layer it was created with.
    EXPECT_EQ(outside.layer(), engine::Layers::Default);
}

class GyroTest : public PresentationTest {
protected:
    // The follow offset the rig starts from. The gyroscope's offset is added to it, so with no
    // tilt the camera rests here.
    static constexpr glm::vec3 kBase{0.0f, 3.0f, -1.0f};

    // The scope delays the start until the follow offset, Power and Speed are set. The component
    // takes its resting point from the follow offset, so starting earlier would give it the wrong
    // one.
    GyroCameraOffset& rig(float power, float speed) {
        engine::Engine::ConstructionScope scope(engine);
        engine::Object& o = object("CM vcam");
        o.addComponent<engine::VirtualCamera>();
        o.addComponent<engine::CameraFollow>().setFollowOffset(kBase);
        auto& gyro = o.addComponent<GyroCameraOffset>();
        gyro.Power = power;
        gyro.Speed = speed;
        return gyro;
    }
    engine::CameraFollow& follow(GyroCameraOffset& g) { return *g.getComponent<engine::CameraFollow>(); }
    // Searching backwards from position 0 can match only at the very start, so this counts lines
    // that begin with the tag. The log is a singleton, so the number is meaningful only if the log
    // was empty when the test began.
    static int rotationLines() {
        int n = 0;
        for (const std::string& line : engine::Log::instance().memory().texts()) {
            n += line.rfind("<color=#FF0000>[rotation]</color> ", 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(GyroTest, SteadyTiltStopsAtPowerAndTheCameraEasesTowardIt) {
    GyroCameraOffset& gyro = rig(2.0f, 1.0f);
    EXPECT_TRUE(engine::Gyroscope::instance().enabled());
    // Turning about the device's y axis moves the offset along x, about x along y.
    engine::Gyroscope::instance().setReading({-3.0f, 1.5f, 9.0f}, glm::quat(1, 0, 0, 0));
    step(0.1f);
    // The rate is summed over time: 1.5 x 0.1 s gives 0.15 along x and -3 x 0.1 s gives -0.3 along
    // y. The rate of 9 about z is ignored.
    EXPECT_NEAR(gyro.GyroOffset().x, 0.15f, 1e-5f);
    EXPECT_NEAR(gyro.GyroOffset().y, -0.3f, 1e-5f);
    EXPECT_EQ(gyro.GyroOffset().z, 0.0f);
    // The follow offset covered Speed x dt = 0.1 of the way.
    EXPECT_NEAR(follow(gyro).followOffset().x, 0.015f, 1e-5f);
    // The target is 3 - 0.3 = 2.7, and a tenth of the way from 3 is 2.97. The offset of this same
    // frame is already used, not that of the frame before.
    EXPECT_NEAR(follow(gyro).followOffset().y, 3.0f - 0.03f, 1e-5f);

    // Each axis is held within plus or minus Power. At 0.15 a step x reaches 2 after 14 steps, and
    // at -0.3 a step y reaches -2 after 7; the rest lets the camera catch up.
    steps(200, 0.1f);  // 20 s of steady turning
    EXPECT_FLOAT_EQ(gyro.GyroOffset().x, 2.0f);
    EXPECT_FLOAT_EQ(gyro.GyroOffset().y, -2.0f);
    EXPECT_NEAR(follow(gyro).followOffset().x, 2.0f, 1e-3f);
    EXPECT_NEAR(follow(gyro).followOffset().y, 1.0f, 1e-3f);
    EXPECT_NEAR(follow(gyro).followOffset().z, -1.0f, 1e-5f);
    // With a sensor, one line a frame.
    EXPECT_EQ(rotationLines(), 201);
    EXPECT_TRUE(engine::Log::instance().memory().contains("<color=#FF0000>[rotation]</color> (2.00, -2.00, 0.00)"));
}

TEST_F(GyroTest, WithoutASensorTheOffsetStaysZeroAndIsLoggedOnce) {
    GyroCameraOffset& gyro = rig(2.0f, 1.0f);
    follow(gyro).setFollowOffset({1.0f, 4.0f, -1.0f});  // somewhere else: it settles back at the base
    // Each step covers 0.05 of what remains, so the starting distance of about 1.41 falls below
    // 1e-4 after some 190 steps, well within the 600.
    steps(600, 0.05f);
    EXPECT_EQ(gyro.GyroOffset(), glm::vec3(0.0f));
    EXPECT_LT(glm::length(follow(gyro).followOffset() - kBase), 1e-4f);
    EXPECT_EQ(rotationLines(), 1);
}

TEST_F(GyroTest, WithoutACameraRigNothingHappens) {
    // The object has neither a virtual camera nor a follow component. Even with a sensor reading
    // the offset must stay zero and nothing may be logged.
    engine::Object& o = object("Plain");
    auto& gyro = o.addComponent<GyroCameraOffset>();
    engine::Gyroscope::instance().setReading({1.0f, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    steps(10);
    EXPECT_EQ(gyro.GyroOffset(), glm::vec3(0.0f));
    EXPECT_EQ(rotationLines(), 0);
}

TEST(GyroToOrvo, FlipsZAndW) {
    // Negating all four parts of a quaternion gives the same rotation, so the result equals (-0.1,
    // -0.2, 0.3, 0.4): the turn about x and y is reversed. The signs are still checked one by one.
    const glm::quat q = GyroCameraOffset::GyroToOrvo(glm::quat(0.4f, 0.1f, 0.2f, 0.3f));  // w, x, y, z
    EXPECT_FLOAT_EQ(q.x, 0.1f);
    EXPECT_FLOAT_EQ(q.y, 0.2f);
    EXPECT_FLOAT_EQ(q.z, -0.3f);
    EXPECT_FLOAT_EQ(q.w, -0.4f);
}

}  // namespace
