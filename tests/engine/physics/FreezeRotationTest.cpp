/*
 * Rolls two balls over one floor in a single engine, the first free to turn and the second with
 * its rotation frozen, then compares how far each has turned after 50 pushed steps of 0.02 s.
 */
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"

namespace {

// A sphere pushed sideways over a rough floor rolls; one that freezes its
// rotation slides and keeps facing the world's axes.
TEST(FreezeRotation, ABodyThatFreezesItsRotationNeverTurns) {
    engine::Engine engine;
    engine::Object& floor = engine.scene().createObject("Floor");
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<engine::BoxCollider>().setSize({50.0f, 1.0f, 50.0f});
    float turned[2];
    for (int frozen = 0; frozen < 2; ++frozen) {
        engine::Object& ball = engine.scene().createObject("Ball");
        // The first ball keeps rolling during the second pass, about 6 units at most in 2 s at 3
        // units per second, so 10 units of spacing keep the two apart.
        ball.transform().setPosition({float(frozen) * 10.0f, 0.5f, 0.0f});
        ball.addComponent<engine::SphereCollider>();
        auto& body = ball.addComponent<engine::Rigidbody>();
        body.setFreezeRotation(frozen == 1);
        EXPECT_EQ(body.freezeRotation(), frozen == 1);
        engine.step(0.02f);
        body.setVelocity({3.0f, 0.0f, 0.0f});
        for (int i = 0; i < 50; ++i) engine.step(0.02f);
        turned[frozen] = glm::angle(ball.transform().rotation());
    }
    EXPECT_GT(turned[0], 0.5f);
    EXPECT_LT(turned[1], 1e-4f);
}

}  // namespace
