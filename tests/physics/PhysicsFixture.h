#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "pathpuzzle/GameWorld.h"
#include "physics/PainterScript.h"

// A bare engine for the prototypes' components, stepped by exact frames (the
// physics runs at the engine's fixed step), with the direction control and
// the process-wide game state back to a fresh start around each test.
class PhysicsTest : public CoreTest {
protected:
    static constexpr float kFrame = 1.0f / 50.0f;  // one physics step per frame

    PhysicsTest() {
        engine::Input::reset();
        PainterScript::Instance = nullptr;
    }
    ~PhysicsTest() override {
        engine::Input::reset();
        PainterScript::Instance = nullptr;
        GameWorld::Speed = 1.0f;
    }

    void step(float seconds = kFrame) { engine.step(seconds); }
    void run(float seconds) {
        const int frames = int(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.step(kFrame);
    }
    static void stick(float x, float y) { engine::Input::setDirection(engine::DirectionSource::Script, {x, y, true}); }
    static void release() { engine::Input::setDirection(engine::DirectionSource::Script, {}); }

    engine::Object& object(const std::string& name, glm::vec3 at = glm::vec3(0.0f)) {
        engine::Object& o = engine.scene().createObject(name);
        o.transform().setPosition(at);
        return o;
    }
    engine::Object& box(const std::string& name, glm::vec3 at, glm::vec3 size, const char* tag = nullptr) {
        engine::Object& o = object(name, at);
        o.addComponent<engine::BoxCollider>().setSize(size);
        if (tag) o.setTag(tag);
        return o;
    }
    engine::Object& sphereBody(const std::string& name, glm::vec3 at, float radius = 0.4f) {
        engine::Object& o = object(name, at);
        o.addComponent<engine::SphereCollider>().setRadius(radius);
        o.addComponent<engine::Rigidbody>();
        return o;
    }
    static bool logged(const std::string& text) { return engine::Log::instance().memory().contains(text); }
};
