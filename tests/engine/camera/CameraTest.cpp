/*
 * Checks that a camera's ways between world and screen agree: world point to pixel, pixel back to
 * a ray, and the renderer's matrices. The fixture's camera is moved and turned on all three axes,
 * so a swapped axis or sign shows. A last test covers which camera counts as the main one.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/Engine.h"

using namespace engine;

namespace {

float distanceToRay(const Ray& ray, const glm::vec3& p) {
    const glm::vec3 d = p - ray.origin;
    // Takes away the part of d along the ray and measures what is left, which needs a unit
    // direction. It treats the ray as an endless line, so the test below checks separately that
    // the point lies ahead.
    return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

struct CameraFixture : ::testing::Test {
    Engine engine;
    Object& eye = engine.scene().createObject("Main Camera");
    Camera& camera = eye.addComponent<Camera>();

    void SetUp() override {
        eye.transform().setPosition({1.0f, 6.0f, -8.0f});
        eye.transform().setEulerAngles({35.0f, 20.0f, 10.0f});
        camera.setFieldOfView(50.0f);
    }
};

}  // namespace

TEST_F(CameraFixture, ScreenPointAndRayRoundTripOnEveryScreenShape) {
    const glm::vec2 screens[] = {{720, 1280}, {360, 640}, {1920, 1080}};
    const glm::vec3 points[] = {{0, 0, 0}, {2.5f, 1, 3}, {-3, -1, 1}, {1, 6, 20}};
    for (glm::vec2 screen : screens) {
        for (const glm::vec3& p : points) {
            const glm::vec3 s = camera.worldToScreen(p, screen);
            ASSERT_GT(s.z, 0.0f);
            const Ray ray = camera.screenPointToRay({s.x, s.y}, screen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_LT(distanceToRay(ray, p), 1e-3f) << "screen " << screen.x << "x" << screen.y;
            EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f);
        }
    }
}

TEST_F(CameraFixture, ScreenOriginIsTopLeftWithYDown) {
    // glm takes w first, so this is no rotation and the camera looks along +z.
    eye.transform().setPositionAndRotation({0, 0, 0}, glm::quat(1, 0, 0, 0));
    const glm::vec2 screen{720, 1280};
    const glm::vec3 ahead = camera.worldToScreen({0, 0, 10}, screen);
    EXPECT_NEAR(ahead.x, 360.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 640.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-5f);
    const glm::vec3 upRight = camera.worldToScreen({1, 1, 10}, screen);
    EXPECT_GT(upRight.x, 360.0f);
    EXPECT_LT(upRight.y, 640.0f);
    // The top edge of the view is the top row of pixels.
    const float tanHalf = std::tan(glm::radians(25.0f));
    // 25 degrees is half the field of view: at depth 10 the view reaches 10 * 0.466 = 4.66 up.
    EXPECT_NEAR(camera.worldToScreen({0, 10 * tanHalf, 10}, screen).y, 0.0f, 1e-2f);
    EXPECT_LT(camera.worldToScreen({0, 0, -10}, screen).z, 0.0f);
}

TEST_F(CameraFixture, RendererMatricesAgreeWithWorldToScreen) {
    const glm::vec2 screen{720, 1280};
    const glm::mat4 viewProjection = camera.projectionMatrix(screen) * camera.viewMatrix();
    for (const glm::vec3& p : {glm::vec3(0, 0, 0), glm::vec3(2.5f, 1, 3), glm::vec3(-3, -1, 1)}) {
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
        // The divide by w brings clip space to -1..1 with y up, so y is flipped below for pixel
        // rows counted from the top.
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        const glm::vec3 s = camera.worldToScreen(p, screen);
        EXPECT_NEAR((ndc.x + 1) * 0.5f * screen.x, s.x, 1e-2f);
        EXPECT_NEAR((1 - ndc.y) * 0.5f * screen.y, s.y, 1e-2f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST(CameraMain, IsTheActiveCameraTaggedMainCamera) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    Object& other = engine.scene().createObject("Other");
    other.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    Object& main = engine.scene().createObject("Main Camera");
    main.setTag("MainCamera");
    Camera& camera = main.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &camera);
    // The tag and the component stay; an inactive object is enough to rule the camera out.
    main.setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
