/*
 * Builds one JSON section describing the running physics scene each time the snapshot's section
 * signal fires. The subscription made at creation passes the shared snapshot object to the writer,
 * which looks up the scene's components afresh on every call and so keeps no state between
 * snapshots. Fixed keys come out even when the scene has nothing for them, while player, gates and
 * paint appear only when their component exists.
 */
#include "physics/PhysicsSnapshot.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/GameSnapshot.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "physics/Actor.h"
#include "physics/Ball.h"
#include "physics/BoatGates.h"
#include "physics/Buoyancy.h"
#include "physics/Buoyancy2.h"
#include "physics/Coin.h"
#include "physics/Jumper.h"
#include "physics/PaintCoverage.h"
#include "physics/PainterScript.h"
#include "physics/Pendulum.h"

using nlohmann::json;

namespace {

// Rounded to a thousandth, so answers read well and compare across runs.
json Vec(const glm::vec3& v) {
    // The widening to double comes before rounding, so 0.1f is written as 0.1 and not
    // 0.10000000149. NaN and infinity become 0, since JSON has no number for them.
    auto r = [](float x) { return std::isfinite(x) ? std::round(double(x) * 1000.0) / 1000.0 : 0.0; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}

// A world point in pixels of the reference screen, where a finger would touch it.
json Screen(const glm::vec3& world) {
    // With no main camera the answer is JSON null, which a reader can tell apart from a real pixel
    // pair.
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    const glm::vec2 p = camera->worldToReferencePixels(world);
    return json::array({std::round(double(p.x) * 10.0) / 10.0, std::round(double(p.y) * 10.0) / 10.0});
}

}  // namespace

void PhysicsSnapshot::onCreate() {
    _onSnapshot = GameSnapshot::Sections().subscribe([this](json& s) { Write(s); });
}

void PhysicsSnapshot::Write(json& s) const {
    engine::Scene& scene = object().scene();
    json out = json::object();

    // A Jumper wins over a Ball if a scene has both; with neither, the "player" key is left out.
    const engine::Object* player = nullptr;
    if (const Jumper* j = scene.findComponent<Jumper>()) player = &j->object();
    else if (const Ball* b = scene.findComponent<Ball>()) player = &b->object();
    if (player) {
        const auto* body = player->getComponent<engine::Rigidbody>();
        out["player"] = {{"position", Vec(player->transform().position())},
                         {"velocity", Vec(body ? body->velocity() : glm::vec3(0.0f))}};
    }

    int coins = 0;
    // Counts the coins still to be taken, not the coins in the scene.
    for (const Coin* coin : scene.findComponents<Coin>()) coins += coin->Taken() ? 0 : 1;
    out["coins"] = coins;

    json actors = json::array();
    for (const Actor* a : scene.findComponents<Actor>()) {
        actors.push_back({{"name", a->object().name()}, {"kind", a->Kind()}, {"activated", a->Activated()}});
    }
    out["actors"] = actors;

    json boats = json::array();
    for (const Buoyancy* b : scene.findComponents<Buoyancy>()) {
        boats.push_back({{"name", b->object().name()}, {"position", Vec(b->transform().position())}, {"inWater", b->InWater()}});
    }
    // Both buoyancy kinds share one array and the same fields, so a reader need not know which
    // kind a boat uses.
    for (const Buoyancy2* b : scene.findComponents<Buoyancy2>()) {
        boats.push_back({{"name", b->object().name()}, {"position", Vec(b->transform().position())}, {"inWater", b->InWater()}});
    }
    out["boats"] = boats;

    json pendulums = json::array();
    for (const Pendulum* p : scene.findComponents<Pendulum>()) {
        // Either handle may be empty; the world origin then stands in, and "pivotScreen" is the
        // origin's projection.
        const engine::Object* pivot = p->Pivot.get();
        const engine::Object* bob = p->Bob.get();
        pendulums.push_back({{"name", p->object().name()},
                             {"pivot", Vec(pivot ? pivot->transform().position() : glm::vec3(0.0f))},
                             {"bob", Vec(bob ? bob->transform().position() : glm::vec3(0.0f))},
                             {"ropeLength", std::round(double(p->ropeLength) * 1000.0) / 1000.0},
                             {"active", p->object().activeInHierarchy()},
                             {"pivotScreen", Screen(pivot ? pivot->transform().position() : glm::vec3(0.0f))}});
    }
    out["pendulums"] = pendulums;

    const PainterScript* painter = PainterScript::Instance.get();
    // Zero covers both no painter and a painter without live decals.
    out["decals"] = painter ? painter->LiveDecals() : 0;
    if (const BoatGates* gates = scene.findComponent<BoatGates>()) {
        out["gates"] = {{"passed", gates->PassedCount()}, {"of", gates->Count()}};
    }
    if (const PaintCoverage* coverage = scene.findComponent<PaintCoverage>()) {
        out["paint"] = {{"current", painter ? painter->Current : 0},
                        {"covered", std::round(double(coverage->Covered()) * 1000.0) / 1000.0},
                        {"share", coverage->Share}};
    }
    out["gravity"] = Vec(scene.engine().physics().gravity());
    // Assigning the finished object replaces any earlier "physics" value whole.
    s["physics"] = out;
}
