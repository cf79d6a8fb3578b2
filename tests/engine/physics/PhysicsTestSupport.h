/*
 * Sets up simple objects for physics tests and gives them two ways to see the outcome: a search
 * through the warnings in the global log, and a component that stores each trigger or collision
 * notification as it arrives. The builders return references to objects and components held by the
 * given scene, so they can't be used after the engine is gone.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// Small builders shared by the physics tests.
namespace physics_test {

// The box has no Rigidbody, so it is a fixed obstacle until a test adds one to the returned
// object.
inline engine::Object& makeBox(engine::Scene& scene, const std::string& name, const glm::vec3& position,
                               const glm::vec3& size = glm::vec3(1.0f)) {
    engine::Object& o = scene.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<engine::BoxCollider>().setSize(size);
    return o;
}

// Returns the body and not the object, which is reached through object().
inline engine::Rigidbody& makeBall(engine::Scene& scene, const std::string& name, const glm::vec3& position,
                                   float radius = 0.5f) {
    engine::Object& o = scene.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<engine::SphereCollider>().setRadius(radius);
    return o.addComponent<engine::Rigidbody>();
}

// A warning line that contains all of these pieces.
inline bool warned(std::initializer_list<std::string_view> pieces) {
    // All pieces must be in the same line, in any order. Old lines count as well, so a test clears
    // the memory before provoking the warning it looks for.
    for (const engine::LogLine& line : engine::Log::instance().memory().lines()) {
        if (line.level != engine::LogLevel::Warning) continue;
        bool all = true;
        for (std::string_view piece : pieces) all = all && line.text.find(piece) != std::string::npos;
        if (all) return true;
    }
    return false;
}

// Writes every physics notification it receives, tagged with the step it came in.
class Recorder : public engine::Component {
public:
    struct Entry {
        std::string kind;
        // A copy of the name, still readable after the other object is destroyed. The pointer
        // below has no such protection and should be followed only while that object exists.
        std::string other;
        engine::Collider* otherCollider;
        std::uint64_t step;
        // Left at its defaults for trigger entries.
        engine::Collision collision;
    };
    std::vector<Entry> entries;
    // Runs inside the notification, after the entry is stored, so a test can act in the middle of
    // event delivery, for example by destroying objects.
    std::function<void(const Entry&)> onEntry;

    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.kind);
        return out;
    }
    int count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : entries) n += e.kind == kind;
        return n;
    }

protected:
    void onTriggerEnter(engine::Collider& other) override { add("triggerEnter", other, {}); }
    void onTriggerStay(engine::Collider& other) override { add("triggerStay", other, {}); }
    void onTriggerExit(engine::Collider& other) override { add("triggerExit", other, {}); }
    void onCollisionEnter(const engine::Collision& c) override { add("collisionEnter", *c.collider, c); }
    void onCollisionStay(const engine::Collision& c) override { add("collisionStay", *c.collider, c); }
    void onCollisionExit(const engine::Collision& c) override { add("collisionExit", *c.collider, c); }

private:
    void add(const char* kind, engine::Collider& other, const engine::Collision& c) {
        entries.push_back({kind, other.object().name(), &other, object().scene().engine().physics().stepCount(), c});
        // Passes a reference into the vector; a handler that makes this recorder add another entry
        // could leave it dangling.
        if (onEntry) onEntry(entries.back());
    }
};

}  // namespace physics_test
