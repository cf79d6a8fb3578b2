/*
 * Tests the chain that places the main camera: a target group gives a centre and radius, the
 * virtual camera turns the radius into a distance, the follow component gives the viewing
 * direction, and the brain puts the result on the real camera. The pose tests change one input,
 * step the engine so that the change travels down the chain, and then measure the real camera.
 * Lookups of the live or main camera are checked straight after a change, without a step.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraFollow.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/scene/Engine.h"
#include "engine/camera/VirtualCamera.h"

using namespace engine;

namespace {

// Members are built in the order written: the engine first, since the rest are references into its
// scene, and vcam before any camera a test adds, which decides ties in priority.
struct RigFixture : ::testing::Test {
    Engine engine;
    Object& board = engine.scene().createObject("Board");
    Object& groupObject = engine.scene().createObject("TargetGroup");
    CameraTargetGroup& group = groupObject.addComponent<CameraTargetGroup>();
    Object& rig = engine.scene().createObject("CM vcam");
    VirtualCamera& vcam = rig.addComponent<VirtualCamera>();
    CameraFollow& follow = rig.addComponent<CameraFollow>();
    Object& eye = engine.scene().createObject("Main Camera");
    Camera& camera = eye.addComponent<Camera>();
    CameraBrain& brain = eye.addComponent<CameraBrain>();

    void SetUp() override {
        eye.setTag("MainCamera");
        board.transform().setPosition({1, 0, 2});
        group.addMember(board, 1.0f, 3.0f);
        vcam.setTargetGroup(&group);
        vcam.setFieldOfView(40.0f);
        // No damping: the rig arrives within one step, so a test can measure right after it.
        vcam.setDamping(0.0f);
        follow.setFollowOffset({0, 8, -6});
    }
    float cameraDistance() const { return glm::length(eye.transform().position() - board.transform().position()); }
};

}  // namespace

TEST_F(RigFixture, FirstMemberRadiusSetsTheFramingDistance) {
    float previous = 0.0f;
    for (float radius : {2.8f, 3.0f, 3.6f, 9.0f}) {
        // Changed in place; the next step reads it. At radius 3 the distance is 3 / 0.342 = 8.77,
        // although the follow offset is 10 long: the offset gives the direction alone.
        group.members().front().radius = radius;
        engine.step(1.0f / 60.0f);
        const float distance = cameraDistance();
        // The sphere just fits the half field of view: sin(20 degrees) = r / d.
        EXPECT_NEAR(distance, radius / std::sin(glm::radians(20.0f)), 1e-3f);
        EXPECT_GT(distance, previous);
        previous = distance;
        // Seen from along the follow offset, looking at the centre.
        const glm::vec3 toCamera = glm::normalize(eye.transform().position() - board.transform().position());
        EXPECT_NEAR(glm::dot(toCamera, glm::normalize(follow.followOffset())), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(eye.transform().forward(), -toCamera), 1.0f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 40.0f);
}

TEST_F(RigFixture, NarrowPortraitScreenFramesFartherWhenFittingBoth) {
    const float vertical = vcam.framingDistance(3.0f);
    vcam.setFramingFit(VirtualCamera::FramingFit::Narrower);
    // Aspect 0.5625 narrows the horizontal half angle to atan(0.5625 * tan 20) = 11.6 degrees, so
    // the same sphere fits only from farther back.
    vcam.setAspect(720.0f / 1280.0f);
    EXPECT_GT(vcam.framingDistance(3.0f), vertical);
    vcam.setAspect(2.0f);  // landscape: the vertical view is the narrower one
    EXPECT_FLOAT_EQ(vcam.framingDistance(3.0f), vertical);
}

TEST_F(RigFixture, FramingCurveSetsHowFarEachRadiusZooms) {
    // Each point pairs a radius with the radius to frame. 3.2 lies halfway from 2.8 to 3.6, so it
    // gives 2.8 + 0.5 * 2.0 = 3.8; outside the points the end values hold.
    vcam.setFramingCurve({{3.6f, 4.8f}, {2.8f, 2.8f}});  // given in any order
    const struct {
        float radius, framed;
    } cases[] = {{1.0f, 2.8f}, {2.8f, 2.8f}, {3.2f, 3.8f}, {3.6f, 4.8f}, {9.0f, 4.8f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(vcam.framedRadius(c.radius), c.framed, 1e-5f) << c.radius;
        EXPECT_NEAR(vcam.framingDistance(c.radius), c.framed / std::sin(glm::radians(20.0f)), 1e-3f) << c.radius;
    }
    group.members().front().radius = 3.2f;
    engine.step(1.0f / 60.0f);
    EXPECT_NEAR(cameraDistance(), 3.8f / std::sin(glm::radians(20.0f)), 1e-3f);

    vcam.setFramingCurve({{3.0f, NAN}});  // refused: the curve stays
    EXPECT_NEAR(vcam.framedRadius(3.2f), 3.8f, 1e-5f);
    vcam.setFramingCurve({});
    EXPECT_FLOAT_EQ(vcam.framedRadius(3.2f), 3.2f);
}

TEST_F(RigFixture, ScreenOffsetPutsTheCentreThereKeepingDirectionAndZoom) {
    engine.step(1.0f / 60.0f);
    const glm::quat straight = eye.transform().rotation();
    const float distance = cameraDistance();
    for (const glm::vec2 offset : {glm::vec2(0.0f, -0.83f), glm::vec2(0.5f, 0.25f), glm::vec2(-0.3f, 0.0f)}) {
        SCOPED_TRACE(offset.x);
        SCOPED_TRACE(offset.y);
        vcam.setScreenOffset(offset);
        engine.step(1.0f / 60.0f);
        const glm::vec2 screen = kReferenceScreen;
        const glm::vec3 p = camera.worldToScreen(board.transform().position(), screen);
        // Normalised device units: x right, y up.
        EXPECT_NEAR(p.x / screen.x * 2.0f - 1.0f, offset.x, 1e-3f);
        // Pixel y runs down, so the sign flips: an offset of -0.83 puts the centre at 0.915 of the
        // height.
        EXPECT_NEAR(1.0f - p.y / screen.y * 2.0f, offset.y, 1e-3f);
        const glm::quat turned = eye.transform().rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::fabs(glm::dot(turned, straight)), 1.0f, 1e-5f) << "the camera slides, it does not turn";
        // Depth along the view axis, not straight distance, which grows as the camera slides
        // sideways. Local +z is forward, so (0, 0, -1) points back from the centre towards the
        // camera.
        EXPECT_NEAR(glm::dot(eye.transform().position() - board.transform().position(), turned * glm::vec3(0, 0, -1)),
                    distance, 1e-3f)
            << "the centre stays as far in front of the camera";
    }
}

TEST_F(RigFixture, MainCameraFollowsWithExponentialDamping) {
    vcam.setDamping(0.5f);
    engine.step(0.1f);  // the first update snaps
    const glm::vec3 start = eye.transform().position();
    EXPECT_NEAR(cameraDistance(), 3.0f / std::sin(glm::radians(20.0f)), 1e-3f);

    board.transform().setPosition(board.transform().position() + glm::vec3(10, 0, 0));
    engine.step(0.1f);
    // exp(-0.2) = 0.819 of the gap is left after one step, so the camera covers about 1.81 of the
    // 10 units.
    const float covered = 1.0f - std::exp(-0.1f / 0.5f);
    EXPECT_NEAR(eye.transform().position().x - start.x, 10.0f * covered, 1e-3f);
    // Exact equality: the brain takes the pose the rig reached in this same step, not the one
    // before.
    EXPECT_EQ(eye.transform().position(), rig.transform().position());
    EXPECT_EQ(brain.activeCamera(), &vcam);

    // Ten damping times later about 0.0004 units of the gap remain, inside the tolerance.
    engine.run(5.0, 0.1f);
    EXPECT_NEAR(eye.transform().position().x - start.x, 10.0f, 1e-3f);
}

TEST_F(RigFixture, NegatedFollowOffsetViewsFromTheOppositeSide) {
    engine.step(0.1f);
    const glm::vec3 before = eye.transform().position() - board.transform().position();
    glm::vec3 offset = follow.followOffset();
    // The offset's x is 0, so this is a half turn about the vertical through the board: height
    // stays and z changes sign.
    follow.setFollowOffset({-offset.x, offset.y, -offset.z});
    engine.step(0.1f);
    const glm::vec3 after = eye.transform().position() - board.transform().position();
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    EXPECT_NEAR(after.z, -before.z, 1e-4f);
}

TEST_F(RigFixture, HighestPriorityLiveCameraDrives) {
    Object& other = engine.scene().createObject("CM other");
    VirtualCamera& second = other.addComponent<VirtualCamera>();
    other.transform().setPosition({50, 50, 50});
    second.setPriority(vcam.priority() + 1);
    engine.step(0.1f);
    EXPECT_EQ(brain.activeCamera(), &second);
    other.setActive(false);
    engine.step(0.1f);
    EXPECT_EQ(brain.activeCamera(), &vcam);
}

// The live camera comes from a list kept by enable and disable: every way a
// camera stops counting must take it out, and ties go to the earliest made.
TEST_F(RigFixture, LiveCameraFollowsEnableDisableDestroyAndScenes) {
    Object& other = engine.scene().createObject("CM other");
    VirtualCamera& second = other.addComponent<VirtualCamera>();
    EXPECT_EQ(VirtualCamera::live(engine.scene()), &vcam);  // equal priority: the earlier one
    second.setPriority(vcam.priority() + 1);
    EXPECT_EQ(VirtualCamera::live(engine.scene()), &second);
    second.setEnabled(false);
    EXPECT_EQ(VirtualCamera::live(engine.scene()), &vcam);
    second.setEnabled(true);
    EXPECT_EQ(VirtualCamera::live(engine.scene()), &second);
    // One camera goes off through its object, the other through its component; both ways must take
    // it out of the list.
    rig.setActive(false);
    second.setEnabled(false);
    EXPECT_EQ(VirtualCamera::live(engine.scene()), nullptr);
    rig.setActive(true);
    second.setEnabled(true);
    // second outranks vcam here, so it would still be found if destroy left it in the list until
    // the frame ended.
    other.destroy();  // gone for lookups at once, freed at the end of the frame
    EXPECT_EQ(VirtualCamera::live(engine.scene()), &vcam);
    engine.step(0.1f);
    EXPECT_EQ(VirtualCamera::live(engine.scene()), &vcam);
    EXPECT_EQ(VirtualCamera::live(engine.persistentScene()), nullptr);
    engine.keepAcrossLoads(rig);
    EXPECT_EQ(VirtualCamera::live(engine.scene()), nullptr);
    EXPECT_EQ(VirtualCamera::live(engine.persistentScene()), &vcam);

    // The main camera: several tagged ones, the earliest made wins until it is off.
    Object& spare = engine.scene().createObject("Spare Camera");
    spare.setTag("MainCamera");
    Camera& spareCamera = spare.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &camera);
    camera.setEnabled(false);
    EXPECT_EQ(Camera::main(), &spareCamera);
    // Switching it back on must not put it behind the spare: age decides, not the order of
    // enabling.
    camera.setEnabled(true);
    EXPECT_EQ(Camera::main(), &camera);
}

TEST(CameraTargetGroup, FindsMembersAndWeighsTheCentre) {
    Engine engine;
    Object& a = engine.scene().createObject("A");
    Object& b = engine.scene().createObject("B");
    Object& c = engine.scene().createObject("C");
    a.transform().setPosition({0, 0, 0});
    b.transform().setPosition({4, 0, 0});
    auto& group = engine.scene().createObject("Group").addComponent<CameraTargetGroup>();
    group.addMember(a, 1.0f, 1.0f);
    group.addMember(b, 3.0f, 2.0f);
    EXPECT_EQ(group.findMember(b), 1);
    EXPECT_EQ(group.findMember(c), -1);
    // (0 * 1 + 4 * 3) / (1 + 3) = 3. The bounds ignore the weights: the spheres span -1 to 1 and 2
    // to 6 in x, so together -1 to 6.
    EXPECT_NEAR(group.center().x, 3.0f, 1e-6f);
    const Bounds bounds = group.bounds();
    EXPECT_NEAR(bounds.min().x, -1.0f, 1e-6f);
    EXPECT_NEAR(bounds.max().x, 6.0f, 1e-6f);
    b.destroy();
    engine.step(0.0f);
    EXPECT_NEAR(group.center().x, 0.0f, 1e-6f);  // a destroyed target drops out
}
