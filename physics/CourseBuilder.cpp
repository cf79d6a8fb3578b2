#include "physics/CourseBuilder.h"

#include <cctype>
#include <cmath>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/spline/Spline.h"
#include "physics/Actor.h"
#include "physics/ActorList.h"
#include "physics/Buoyancy.h"
#include "physics/Buoyancy2.h"
#include "physics/Coin.h"
#include "physics/Finish.h"
#include "physics/JumpArea.h"
#include "physics/Ledge.h"
#include "physics/Lift.h"
#include "physics/LiftButton.h"
#include "physics/MoveUpDown.h"
#include "physics/Pendulum.h"
#include "physics/PhysicsPalette.h"
#include "physics/PivotDrag.h"
#include "physics/Rotate.h"
#include "physics/Rotator.h"
#include "physics/Ship.h"
#include "physics/WaterBody.h"

namespace {

using engine::Color;
using engine::MeshKind;
using engine::Object;
using engine::Scene;
using MaterialPtr = PhysicsPalette::MaterialPtr;

MaterialPtr Mat(const std::string& name, Color color) { return std::make_shared<engine::Material>(name, color); }
const PhysicsPalette& Colors() { return PhysicsPalette::Get(); }
const MaterialPtr& Look(const std::string& name) { return PhysicsPalette::Look(name); }

engine::MeshRenderer& Mesh(Scene& scene, Object* parent, const std::string& name, MeshKind kind, glm::vec3 position,
                           glm::vec3 scale, MaterialPtr material) {
    return engine::MeshRenderer::create(scene, parent, name, kind, position, scale, std::move(material));
}

// A static box with its collider; `tag` marks what the jumper bounces on.
Object& Block(Scene& scene, const std::string& name, glm::vec3 center, glm::vec3 size, MaterialPtr material,
              const char* tag = nullptr, Object* parent = nullptr) {
    Object& o = Mesh(scene, parent, name, MeshKind::Box, center, size, std::move(material)).object();
    o.addComponent<engine::BoxCollider>();
    if (tag) o.setTag(tag);
    return o;
}

MeshKind ShapeOf(const std::string& shape) {
    if (shape == "Sphere") return MeshKind::Sphere;
    if (shape == "Cylinder") return MeshKind::Cylinder;
    if (shape == "RoundedBox") return MeshKind::RoundedBox;
    return MeshKind::Box;
}

// A static box of the course; a bouncy one is tagged for the jumper.
Object& PieceBlock(Scene& scene, const Course::Piece& p, Object* parent = nullptr) {
    Object& o = Block(scene, p.Name, p.At, p.Size, Look(p.Look), p.Bounce ? "Wall" : nullptr, parent);
    if (p.Rotation != glm::vec3(0.0f)) o.transform().setEulerAngles(p.Rotation);
    return o;
}

// A column of stone whose top is at `top`.
Object& Step(Scene& scene, const std::string& name, int x, int z, float top, MaterialPtr material) {
    const float bottom = -3.0f;
    return Block(scene, name, {float(x), (top + bottom) * 0.5f, float(z)}, {1.0f, top - bottom, 1.0f}, std::move(material));
}

// A coin floating over the path: a spinning, bobbing gold disc in a trigger.
void MakeCoin(Scene& scene, const std::string& name, glm::vec3 at) {
    Object& coin = scene.createObject(name);
    coin.transform().setPosition(at);
    coin.addComponent<engine::SphereCollider>().setRadius(0.45f);
    coin.addComponent<engine::AudioSource>();  // no clip of its own: the coin plays the shared "Coin"
    Object& body = Mesh(scene, &coin, "Body", MeshKind::Cylinder, {0, 0, 0}, {0.6f, 0.08f, 0.6f}, Colors().gold).object();
    body.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto& spin = coin.addComponent<Rotate>();
    spin.eulerAngles = {0.0f, 120.0f, 0.0f};
    coin.addComponent<MoveUpDown>().Height = 0.15f;
    coin.addComponent<Coin>().Body = &body;
}

// A floor button: a trigger with a "Body" child that sinks when pressed.
LiftButton& MakeButton(Scene& scene, const std::string& name, glm::vec3 at) {
    Object& button = scene.createObject(name);
    button.transform().setPosition(at);
    button.addComponent<engine::BoxCollider>().setSize({1.2f, 2.0f, 1.2f});  // tall: a bouncing player passes through it
    Mesh(scene, &button, "Body", MeshKind::Cylinder, {0, 0.0f, 0}, {1.0f, 0.2f, 1.0f}, Colors().red);
    return button.addComponent<LiftButton>();
}

// The finish: a trigger across the way between two posts under a banner.
Object& MakeFinish(Scene& scene, const Course::Piece& p) {
    const PhysicsPalette& c = Colors();
    Object& finish = scene.createObject(p.Name);
    finish.transform().setPosition(p.At);
    auto& trigger = finish.addComponent<engine::BoxCollider>();
    trigger.setSize(p.Size);
    trigger.setIsTrigger(true);
    finish.addComponent<Finish>();
    // Posts of 3 m from the trigger's foot: a taller trigger reaches over them, so a jumper
    // flying high over the line still crosses it.
    constexpr float kPost = 3.0f;
    const float half = p.Size.x * 0.5f, post = (kPost - p.Size.y) * 0.5f;
    Mesh(scene, &finish, "PostLeft", MeshKind::Cylinder, {-half, post, 0.0f}, {0.2f, kPost, 0.2f}, c.white);
    Mesh(scene, &finish, "PostRight", MeshKind::Cylinder, {half, post, 0.0f}, {0.2f, kPost, 0.2f}, c.white);
    Mesh(scene, &finish, "Banner", MeshKind::Box, {0.0f, post + kPost * 0.5f - 0.1f, 0.0f}, {p.Size.x + 0.2f, 0.5f, 0.1f},
         c.green);
    return finish;
}

// The lake: a water volume whose surface is its top.
Object& MakeLake(Scene& scene, const Course::Piece& p) {
    Object& lake = scene.createObject(p.Name);
    lake.transform().setPosition(p.At);
    lake.addComponent<engine::BoxCollider>().setSize(p.Size);
    lake.addComponent<WaterBody>().surfaceLevel = p.Size.y * 0.5f;
    Mesh(scene, &lake, "Surface", MeshKind::Box, {0.0f, p.Size.y * 0.5f - 0.05f, 0.0f}, {p.Size.x, 0.1f, p.Size.z},
         Colors().water);
    return lake;
}

// The river: a spline the boat's projector follows, drawn as a band just under it.
engine::Spline& MakeRiver(Scene& scene, const Course::Piece& p) {
    Object& riverObject = scene.createObject(p.Name);
    auto& river = riverObject.addComponent<engine::Spline>();
    river.setPoints(p.Points);
    auto& riverLine = riverObject.addComponent<engine::LineRenderer>();
    riverLine.setWidth(1.6f);
    riverLine.setColor({0.3f, 0.6f, 0.9f, 1.0f});
    std::vector<glm::vec3> bed = river.samples();
    for (glm::vec3& point : bed) point.y -= 0.05f;
    riverLine.setPoints(bed);
    return river;
}

// A crate dropped into the lake finds its depth.
void MakeCrate(Scene& scene, const Course::Piece& p) {
    Object& crate = scene.createObject(p.Name);
    crate.transform().setPosition(p.At);
    crate.addComponent<engine::BoxCollider>().setSize(glm::vec3(0.8f));
    auto& crateBody = crate.addComponent<engine::Rigidbody>();
    crateBody.setDrag(0.8f);
    crateBody.setAngularDrag(0.5f);
    Mesh(scene, &crate, "Box", MeshKind::Box, {0, 0, 0}, glm::vec3(0.8f), Colors().wood);
    auto& crateFloat = crate.addComponent<Buoyancy>();
    crateFloat.buoyantForce = 20.0f;
    crateFloat.offsetY = -0.3f;
}

// The ship: one body, two floats with engines.
Ship& MakeShip(Scene& scene, const Course::Piece& p) {
    const PhysicsPalette& c = Colors();
    Object& shipObject = scene.createObject(p.Name);
    shipObject.transform().setPosition(p.At);
    auto& shipBody = shipObject.addComponent<engine::Rigidbody>();
    shipBody.setMass(4.0f);
    shipBody.setDrag(0.3f);
    shipBody.setAngularDrag(0.6f);
    Mesh(scene, &shipObject, "Deck", MeshKind::RoundedBox, {0, 0.2f, 0}, {1.4f, 0.4f, 3.0f}, c.red);
    Mesh(scene, &shipObject, "Cabin", MeshKind::Box, {0, 0.6f, -0.4f}, {0.9f, 0.5f, 1.0f}, c.white);
    auto& ship = shipObject.addComponent<Ship>();
    Buoyancy2* floats[2] = {};
    for (int i = 0; i < 2; ++i) {
        Object& f = scene.createObject(i == 0 ? "FloatFront" : "FloatBack", &shipObject);
        f.transform().setLocalPosition({0.0f, 0.0f, i == 0 ? 1.0f : -1.0f});
        f.addComponent<engine::BoxCollider>().setSize({1.4f, 0.5f, 1.0f});
        auto& b = f.addComponent<Buoyancy2>();
        b.buoyantForce = 10.0f;
        b.offsetY = -0.45f;
        b.SetEnginePower(6.0f);
        floats[i] = &b;
    }
    ship.Eng1 = floats[0];
    ship.Eng2 = floats[1];
    return ship;
}

// The goal across the lake: a trigger box over the water beside the pier.
Object& MakeDock(Scene& scene, const Course::Piece& p) {
    const PhysicsPalette& c = Colors();
    Object& dock = scene.createObject(p.Name);
    dock.transform().setPosition(p.At);
    auto& dockBox = dock.addComponent<engine::BoxCollider>();
    dockBox.setSize(p.Size);
    dockBox.setIsTrigger(true);
    const float side = -p.Size.x * 0.5f - 0.2f;  // the pier runs along the dock's west side
    Mesh(scene, &dock, "Pier", MeshKind::Box, {side, 0.25f, 0.0f}, {0.8f, 0.3f, p.Size.z - 0.2f}, c.wood);
    Mesh(scene, &dock, "Flag", MeshKind::Box, {side, 1.2f, p.Size.z * 0.5f - 0.4f}, {0.08f, 1.6f, 0.08f}, c.white);
    Mesh(scene, &dock, "Banner", MeshKind::Box, {side + 0.3f, 1.8f, p.Size.z * 0.5f - 0.4f}, {0.6f, 0.4f, 0.05f}, c.green);
    Mesh(scene, &dock, "Mark", MeshKind::Cylinder, {0.0f, 0.02f, 0.0f}, {p.Size.x - 0.8f, 0.04f, p.Size.x - 0.8f}, c.gold);
    return dock;
}

// The basket on the ground: a box that catches the bob inside its walls.
Object& MakeBasket(Scene& scene, const Course::Piece& p) {
    const MaterialPtr& wood = Colors().wood;
    Object& basket = scene.createObject(p.Name);
    basket.transform().setPosition(p.At);
    basket.addComponent<engine::BoxCollider>().setSize(p.Size);
    const glm::vec3 outer = p.Size + glm::vec3(0.2f, 0.0f, 0.2f);
    Mesh(scene, &basket, "Bottom", MeshKind::Box, {0.0f, 0.05f - p.Size.y * 0.5f, 0.0f}, {outer.x, 0.1f, outer.z}, wood);
    for (int side = -1; side <= 1; side += 2) {
        Mesh(scene, &basket, side < 0 ? "SideLeft" : "SideRight", MeshKind::Box, {outer.x * 0.5f * float(side), 0.0f, 0.0f},
             {0.1f, p.Size.y, outer.z}, wood);
        Mesh(scene, &basket, side < 0 ? "SideFront" : "SideBack", MeshKind::Box, {0.0f, 0.0f, outer.z * 0.5f * float(side)},
             {outer.x, p.Size.y, 0.1f}, wood);
    }
    return basket;
}

// The paint target: a pale square on the floor with a rim of its colour.
void MakeTarget(Scene& scene, const Course::Piece& p) {
    // Each paint's pale shade, so the square reads as the colour it wants before any is thrown.
    Color pale{0.95f, 0.9f, 0.7f, 1};  // gold
    if (p.Look == "blue") pale = {0.6f, 0.75f, 0.95f, 1};
    if (p.Look == "pink") pale = {0.97f, 0.78f, 0.85f, 1};
    std::string name = "Target" + p.Look;
    name[6] = char(std::toupper(static_cast<unsigned char>(name[6])));  // "TargetBlue"
    Mesh(scene, nullptr, p.Name, MeshKind::Box, p.At + glm::vec3(0.0f, p.Size.y, 0.0f), p.Size, Mat(name, pale))
        .object()
        .setLayer(engine::Layers::IgnoreRaycast);
    const glm::vec2 half{p.Size.x * 0.5f, p.Size.z * 0.5f};
    for (int side = -1; side <= 1; side += 2) {
        Mesh(scene, nullptr, p.Name + "EdgeX" + std::to_string(side), MeshKind::Box,
             p.At + glm::vec3((half.x + 0.05f) * float(side), 0.01f, 0.0f), {0.1f, 0.01f, p.Size.z + 0.2f}, Look(p.Look))
            .object()
            .setLayer(engine::Layers::IgnoreRaycast);
        Mesh(scene, nullptr, p.Name + "EdgeZ" + std::to_string(side), MeshKind::Box,
             p.At + glm::vec3(0.0f, 0.01f, (half.y + 0.05f) * float(side)), {p.Size.x + 0.2f, 0.01f, 0.1f}, Look(p.Look))
            .object()
            .setLayer(engine::Layers::IgnoreRaycast);
    }
}

}  // namespace

engine::Object* CourseBuilder::Placed::operator[](const std::string& name) const {
    const auto it = objects.find(name);
    return it == objects.end() ? nullptr : it->second;
}

Object& CourseBuilder::Gate(Scene& scene, const Course::Piece& piece) {
    const std::string& name = piece.Name;
    const glm::vec3 at = piece.At, size = piece.Size;
    Object& gate = scene.createObject(name);
    gate.transform().setPosition(at);
    auto& box = gate.addComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setIsTrigger(true);
    const bool acrossX = size.x > size.z;
    const glm::vec3 half = acrossX ? glm::vec3(size.x * 0.5f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, size.z * 0.5f);
    const MaterialPtr& red = Colors().red;
    Mesh(scene, &gate, "PostA", MeshKind::Cylinder, -half + glm::vec3(0.0f, 0.6f, 0.0f), {0.2f, 1.6f, 0.2f}, red);
    Mesh(scene, &gate, "PostB", MeshKind::Cylinder, half + glm::vec3(0.0f, 0.6f, 0.0f), {0.2f, 1.6f, 0.2f}, red);
    Mesh(scene, &gate, "Bar", MeshKind::Box, {0.0f, 1.4f, 0.0f},
         acrossX ? glm::vec3(size.x, 0.15f, 0.15f) : glm::vec3(0.15f, 0.15f, size.z), red);
    return gate;
}

Pendulum& CourseBuilder::HangPendulum(Scene& scene, const Course::Piece& p) {
    const PhysicsPalette& c = Colors();
    Object& root = scene.createObject(p.Name);
    Object& pivot = Mesh(scene, nullptr, p.Name + "Pivot", MeshKind::Sphere, p.At, glm::vec3(p.HasRail ? 0.35f : 0.2f),
                         p.HasRail ? c.pink : c.dark)
                        .object();
    Object& bob = Mesh(scene, nullptr, p.Name + "Bob", MeshKind::Sphere, p.At + p.Bob, glm::vec3(0.5f), Look(p.Look)).object();
    auto& rope = root.addComponent<engine::LineRenderer>();
    rope.setWidth(0.05f);
    rope.setColor({0.25f, 0.2f, 0.15f, 1.0f});
    auto& pendulum = root.addComponent<Pendulum>();
    pendulum.Pivot = &pivot;
    pendulum.Bob = &bob;
    pendulum.Line = &rope;
    if (p.HasRail) {
        auto& drag = pivot.addComponent<PivotDrag>();
        drag.OnRail = true;
        drag.RailMinX = p.Rail.x;
        drag.RailMaxX = p.Rail.y;
    }
    return pendulum;
}

// Places the pieces every course shares (blocks, props, steps, the jumper's
// movers); the others are left to the scene's builder, which asks the course
// for them by kind. Switches are wired once everything stands.
CourseBuilder::Placed CourseBuilder::Place(Scene& scene, const Course& course) {
    Placed placed;
    for (const Course::Piece& p : course.Pieces) {
        Object* o = nullptr;
        if (p.Kind == "block") {
            o = &PieceBlock(scene, p);
        } else if (p.Kind == "prop") {
            Object& prop = Mesh(scene, nullptr, p.Name, ShapeOf(p.Shape), p.At, p.Size, Look(p.Look)).object();
            if (p.Rotation != glm::vec3(0.0f)) prop.transform().setEulerAngles(p.Rotation);
            o = &prop;
        } else if (p.Kind == "step" || p.Kind == "goal") {
            o = &Step(scene, p.Name, int(std::nearbyint(p.Cell.x)), int(std::nearbyint(p.Cell.y)), p.Top, Look(p.Look));
            if (p.Kind == "goal") placed.goal = o;
        } else if (p.Kind == "coin") {
            MakeCoin(scene, p.Name, p.At);
        } else if (p.Kind == "switch") {
            LiftButton& button = MakeButton(scene, p.Name, p.At);
            if (p.Trigger != glm::vec3(0.0f)) button.getComponent<engine::BoxCollider>()->setSize(p.Trigger);
            button.Num = p.Presses;
            placed.switches.emplace_back(&button, p.Opens);
            o = &button.object();
        } else if (p.Kind == "door") {
            o = &PieceBlock(scene, p);
            auto& door = o->addComponent<Lift>();
            door.Auto = false;
            door.Height = p.Height;
            door.Time = p.Time;
        } else if (p.Kind == "pad") {
            // The push is a slab of trigger over the pad: a bounce on the pad rises into it, so the
            // pad adds to the jump however the jumper came onto it.
            Object& pad = scene.createObject(p.Name);
            pad.transform().setPosition(p.At + glm::vec3(0.0f, p.Rise, 0.0f));
            pad.addComponent<engine::BoxCollider>().setSize(p.Trigger);
            pad.addComponent<JumpArea>().Power = p.Power;
            Mesh(scene, &pad, "Body", MeshKind::Box, {0.0f, -p.Rise, 0.0f}, p.Size, Look(p.Look));
            o = &pad;
        } else if (p.Kind == "lift") {
            Object* group = nullptr;
            if (!p.Group.empty()) {
                // A list that gathers its movers without starting them.
                if (!(group = placed[p.Group])) {
                    group = &scene.createObject(p.Group);
                    group->addComponent<ActorList>().Auto = true;
                    placed.objects[p.Group] = group;
                }
            }
            o = &PieceBlock(scene, p, group);
            o->addComponent<Lift>().Auto = false;
        } else if (p.Kind == "ledge") {
            o = &PieceBlock(scene, p);
            o->addComponent<Ledge>().Move = p.Move;
        } else if (p.Kind == "bar") {
            o = &PieceBlock(scene, p);
            o->addComponent<Rotator>().Rotate = p.Spin;
        } else if (p.Kind == "spinner") {
            o = &PieceBlock(scene, p);
            o->addComponent<Rotate>().eulerAngles = p.Spin;
        } else if (p.Kind == "finish") {
            o = &MakeFinish(scene, p);
        } else if (p.Kind == "lake") {
            o = &MakeLake(scene, p);
        } else if (p.Kind == "river") {
            o = &MakeRiver(scene, p).object();
        } else if (p.Kind == "crate") {
            MakeCrate(scene, p);
        } else if (p.Kind == "ship") {
            o = &MakeShip(scene, p).object();
        } else if (p.Kind == "buoy") {
            Object& buoy = Mesh(scene, nullptr, p.Name, MeshKind::Sphere, p.At, glm::vec3(0.5f), Colors().gold).object();
            buoy.addComponent<MoveUpDown>().Height = 0.1f;
        } else if (p.Kind == "dock") {
            o = &MakeDock(scene, p);
        } else if (p.Kind == "basket") {
            o = &MakeBasket(scene, p);
        } else if (p.Kind == "target") {
            MakeTarget(scene, p);
        }
        // Gates, pendulums and decorations need the scene's own parts first: their builders place them.
        if (o) placed.objects[p.Name] = o;
    }
    for (auto& [button, opens] : placed.switches) {
        if (Object* target = placed[opens]) button->Target = target->getComponent<Actor>();
    }
    return placed;
}

