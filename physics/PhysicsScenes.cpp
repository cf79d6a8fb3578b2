#include "physics/PhysicsScenes.h"

#include <memory>
#include <string>
#include <vector>

#include "core/GameBase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraFollow.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/OnScreenStick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineProjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "garden/CropAssets.h"
#include "physics/ActorList.h"
#include "physics/AnimatorState.h"
#include "physics/Ball.h"
#include "physics/BallisticTrajectoryRenderer.h"
#include "physics/Buoyancy.h"
#include "physics/Buoyancy2.h"
#include "physics/Coin.h"
#include "physics/ColorByTimeSpeed.h"
#include "physics/DUpdatePosition.h"
#include "physics/Finish.h"
#include "physics/Jumper.h"
#include "physics/JumpArea.h"
#include "physics/Ledge.h"
#include "physics/Lift.h"
#include "physics/LiftButton.h"
#include "physics/MoveUpDown.h"
#include "physics/Movement.h"
#include "physics/PaintBall.h"
#include "physics/PainterScript.h"
#include "physics/PaintThrower.h"
#include "physics/Pendulum.h"
#include "physics/PhysicsLevel.h"
#include "physics/PhysicsSnapshot.h"
#include "physics/PivotDrag.h"
#include "physics/RandomAudio.h"
#include "physics/Rotate.h"
#include "physics/Rotator.h"
#include "physics/Ship.h"
#include "physics/WaterBody.h"
#include "physics/WaterBody.h"
#include "ui/UICanvas.h"

namespace {

using engine::Color;
using engine::MeshKind;
using engine::Object;
using engine::Scene;

using MaterialPtr = std::shared_ptr<engine::Material>;

MaterialPtr Mat(const char* name, Color color) { return std::make_shared<engine::Material>(name, color); }

struct Palette {
    MaterialPtr stone = Mat("Stone", {0.72f, 0.7f, 0.66f, 1});
    MaterialPtr stoneDark = Mat("StoneDark", {0.56f, 0.55f, 0.52f, 1});
    MaterialPtr grass = Mat("Grass", {0.49f, 0.76f, 0.35f, 1});
    MaterialPtr wood = Mat("Wood", {0.62f, 0.45f, 0.28f, 1});
    MaterialPtr gold = Mat("Gold", {0.96f, 0.78f, 0.22f, 1});
    MaterialPtr red = Mat("Red", {0.88f, 0.28f, 0.24f, 1});
    MaterialPtr blue = Mat("Blue", {0.23f, 0.48f, 0.84f, 1});
    MaterialPtr water = Mat("Water", {0.25f, 0.55f, 0.85f, 0.75f});
    MaterialPtr white = Mat("White", {0.97f, 0.97f, 0.95f, 1});
    MaterialPtr pink = Mat("Pink", {0.94f, 0.55f, 0.71f, 1});
    MaterialPtr green = Mat("Green", {0.35f, 0.72f, 0.36f, 1});
    MaterialPtr dark = Mat("Dark", {0.2f, 0.22f, 0.25f, 1});
    MaterialPtr cyan = Mat("Cyan", {0.24f, 0.76f, 0.8f, 1});
};

const Palette& Colors() {
    static const Palette palette;
    return palette;
}

engine::MeshRenderer& Mesh(Scene& scene, Object* parent, const std::string& name, MeshKind kind, glm::vec3 position,
                           glm::vec3 scale, MaterialPtr material) {
    Object& o = scene.createObject(name, parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(scale);
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.setMesh(kind);
    r.setSharedMaterial(std::move(material));
    return r;
}

// A static box with its collider; `tag` marks what the jumper bounces on.
Object& Block(Scene& scene, const std::string& name, glm::vec3 center, glm::vec3 size, MaterialPtr material,
              const char* tag = nullptr, Object* parent = nullptr) {
    Object& o = Mesh(scene, parent, name, MeshKind::Box, center, size, std::move(material)).object();
    o.addComponent<engine::BoxCollider>();
    if (tag) o.setTag(tag);
    return o;
}

std::shared_ptr<engine::AudioClip> Tone(const char* name, float from, float to, float seconds) {
    engine::AudioClip::Synth s;
    s.frequency = from;
    s.endFrequency = to;
    s.duration = seconds;
    s.volume = 0.3f;
    return std::make_shared<engine::AudioClip>(engine::AudioClip::fromSynth(name, s));
}

// Effects the prototypes create by path; the crop puzzle registers the shared ones.
void RegisterAssets(engine::Resources& resources) {
    if (!resources.contains("FX/Ink")) RegisterCropAssets(resources);
    if (!resources.contains("FX/ExitConfetti")) {
        resources.addTemplate("FX/ExitConfetti", [](Scene& s) -> Object& {
            Object& root = s.createObject("ExitConfetti");
            auto& ps = root.addComponent<engine::ParticleSystem>();
            ps.settings().kind = engine::ParticleSystem::Kind::Confetti;
            ps.settings().space = engine::ParticleSystem::Space::World;
            ps.settings().burstCount = 60;
            ps.settings().lifetime = 2.0f;
            ps.settings().speed = 5.0f;
            ps.settings().size = 0.12f;
            ps.settings().palette = {{0.23f, 0.48f, 0.84f, 1}, {0.95f, 0.76f, 0.19f, 1}, {0.88f, 0.28f, 0.24f, 1},
                                     {0.35f, 0.72f, 0.36f, 1}};
            root.destroy(3.0f);
            return root;
        });
    }
}

// ------------------------------------------------------------ camera

engine::CameraTargetGroup& Camera(Scene& scene, glm::vec3 followOffset, float fieldOfView = 40.0f) {
    Object& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<engine::Camera>();
    cameraObject.addComponent<engine::CameraBrain>();
    auto& group = scene.createObject("TargetGroup").addComponent<engine::CameraTargetGroup>();
    Object& rig = scene.createObject("CM vcam");
    auto& vcam = rig.addComponent<engine::VirtualCamera>();
    vcam.setTargetGroup(&group);
    vcam.setFieldOfView(fieldOfView);
    vcam.setFramingFit(engine::VirtualCamera::FramingFit::Narrower);
    rig.addComponent<engine::CameraFollow>().setFollowOffset(followOffset);
    return group;
}

// ------------------------------------------------------------ interface

constexpr Color kInk{0.16f, 0.2f, 0.18f, 1.0f};
constexpr Color kCard{0.98f, 0.96f, 0.9f, 0.94f};
constexpr Color kOrangeButton{0.93f, 0.55f, 0.2f, 1.0f};

struct Ui {
    Scene& scene;

    Object& Element(const std::string& name, Object& parent, glm::vec2 center, glm::vec2 size) {
        Object& o = scene.createObject(name, &parent);
        auto& r = o.addComponent<engine::RectTransform>();
        r.setAnchor({0.0f, 0.0f});
        r.setPivot({0.5f, 0.5f});
        r.setAnchoredPosition(center);
        r.setSizeDelta(size);
        return o;
    }
    engine::CanvasGroup& Panel(const std::string& name, Object& parent) {
        Object& o = scene.createObject(name, &parent);
        auto& r = o.addComponent<engine::RectTransform>();
        r.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        r.setSizeDelta({0.0f, 0.0f});
        return o.addComponent<engine::CanvasGroup>();
    }
    engine::Text& Label(const std::string& name, Object& parent, const std::string& text, float size, glm::vec2 center,
                        glm::vec2 box, Color color = kInk) {
        auto& t = Element(name, parent, center, box).addComponent<engine::Text>();
        t.setText(text);
        t.setFontSize(size);
        t.setColor(color);
        return t;
    }
    engine::Image& Box(const std::string& name, Object& parent, glm::vec2 center, glm::vec2 size, Color color) {
        auto& image = Element(name, parent, center, size).addComponent<engine::Image>();
        image.setColor(color);
        return image;
    }
    engine::Button& MakeButton(const std::string& name, Object& parent, const std::string& text, glm::vec2 center,
                               glm::vec2 size, Color color) {
        Object& o = Box(name, parent, center, size, color).object();
        auto& button = o.addComponent<engine::Button>();
        Label(name + "Label", o, text, 36.0f, size * 0.5f, size, {1, 1, 1, 1});
        return button;
    }
};

// The on-screen stick, bottom left: a base and a knob that follows the finger.
void Stick(Ui& ui, Object& canvas) {
    Object& base = ui.Box("Stick", canvas, {150.0f, 1110.0f}, {240.0f, 240.0f}, {1, 1, 1, 0.25f}).object();
    Object& knob = ui.Box("Knob", base, {120.0f, 120.0f}, {100.0f, 100.0f}, {1, 1, 1, 0.6f}).object();
    auto& knobRect = *knob.getComponent<engine::RectTransform>();
    // Laid out from the base's centre, so the stick can move it by the offset alone.
    knobRect.setAnchor({0.5f, 0.5f});
    knobRect.setAnchoredPosition({0.0f, 0.0f});
    base.addComponent<engine::OnScreenStick>().knob = &knobRect;
}

struct CanvasText {
    std::string title;
    std::string hint;
    std::string win;
    std::string fail;
};

// The screen canvas. With a level flow it has the menu, game and end panels;
// without one a title card and the hint only.
void Canvas(Scene& scene, const CanvasText& text, bool levelFlow, bool stick) {
    Ui ui{scene};
    Object& root = scene.createObject("Canvas");
    root.addComponent<engine::Canvas>();
    auto& canvas = root.addComponent<UICanvas>();

    engine::CanvasGroup& menu = ui.Panel("Menu", root);
    ui.Box("Card", menu.object(), {360.0f, 120.0f}, {640.0f, 170.0f}, kCard);
    ui.Label("Title", menu.object(), text.title, 52.0f, {360.0f, 90.0f}, {600.0f, 70.0f});
    ui.Label("Hint", menu.object(), text.hint, 28.0f, {360.0f, 160.0f}, {620.0f, 40.0f});
    canvas.Menu = &menu;

    engine::CanvasGroup& amazing = ui.Panel("Amazing", root);
    ui.Label("Praise", amazing.object(), "Amazing!", 72.0f, {360.0f, 480.0f}, {680.0f, 100.0f}, {1.0f, 0.85f, 0.2f, 1})
        .setShadow(true);
    canvas.Amazing = &amazing;

    if (levelFlow) {
        engine::CanvasGroup& game = ui.Panel("Game", root);
        ui.Box("TimerCard", game.object(), {360.0f, 45.0f}, {300.0f, 56.0f}, kCard);
        canvas.Timer = &ui.Label("Timer", game.object(), "00:00:000", 30.0f, {360.0f, 45.0f}, {300.0f, 40.0f});
        canvas.Game = &game;

        engine::CanvasGroup& end = ui.Panel("End", root);
        ui.Box("Card", end.object(), {360.0f, 560.0f}, {620.0f, 460.0f}, kCard);
        engine::CanvasGroup& success = ui.Panel("Success", end.object());
        ui.Label("Title", success.object(), text.win, 52.0f, {360.0f, 430.0f}, {600.0f, 70.0f});
        engine::CanvasGroup& fail = ui.Panel("Fail", end.object());
        ui.Label("Title", fail.object(), text.fail, 52.0f, {360.0f, 430.0f}, {600.0f, 70.0f});
        canvas.Retry = &ui.MakeButton("Retry", end.object(), "Retry", {360.0f, 640.0f}, {320.0f, 100.0f}, kOrangeButton);
        canvas.End = &end;
        canvas.Fail = &fail;
        canvas.Success = &success;
    }
    if (stick) Stick(ui, root);
}

// Every prototype scene: flags back to idle (they outlive scene loads), the
// shared effects, and the snapshot section for scripted play.
void Common(Scene& scene) {
    GameBase::ResetGame();
    RegisterAssets(scene.engine().resources());
    scene.createObject("PhysicsSnapshot").addComponent<PhysicsSnapshot>();
}

// A little life around the levels: drifting clouds, a bobbing and spinning
// marker, a lamp that follows the path puzzle's clock, a chirp, an idle pose.
void Decorations(Scene& scene, glm::vec3 around) {
    for (int i = 0; i < 3; ++i) {
        Object& cloud = Mesh(scene, nullptr, "Cloud" + std::to_string(i), MeshKind::Sphere,
                             around + glm::vec3(-8.0f + 6.0f * float(i), 9.0f + float(i % 2), 10.0f + 3.0f * float(i)),
                             {2.6f, 0.9f, 1.4f}, Colors().white)
                              .object();
        cloud.addComponent<Movement>().movementVector = {0.25f + 0.1f * float(i), 0.0f, 0.0f};
        cloud.addComponent<MoveUpDown>().Speed = 0.8f + 0.3f * float(i);
    }
    Object& lamp = Mesh(scene, nullptr, "Lamp", MeshKind::Sphere, around + glm::vec3(-3.0f, 3.0f, 4.0f), glm::vec3(0.5f),
                        Colors().gold)
                       .object();
    auto& colour = lamp.addComponent<ColorByTimeSpeed>();
    colour.Active = Colors().gold;
    colour.Stopped = Colors().dark;
    Object& post = Mesh(scene, nullptr, "LampPost", MeshKind::Cylinder, around + glm::vec3(-3.0f, 1.4f, 4.0f),
                        {0.12f, 2.8f, 0.12f}, Colors().dark)
                       .object();
    // The lamp rides on its post (moved with it if the post is moved).
    auto& follow = post.addComponent<DUpdatePosition>();
    follow.Target = &lamp;
    follow.UseOffset = true;
    Object& bird = scene.createObject("Bird");
    bird.transform().setPosition(around + glm::vec3(3.0f, 5.0f, 8.0f));
    bird.addComponent<engine::AudioSource>();
    bird.addComponent<RandomAudio>().Sources = {Tone("Chirp1", 1800.0f, 2400.0f, 0.12f), Tone("Chirp2", 2200.0f, 1600.0f, 0.1f)};
    bird.addComponent<engine::Animator>();
    bird.addComponent<AnimatorState>().State = "Idle";
}

// ------------------------------------------------------------ ball

// A column of stone whose top is at `top`.
Object& Step(Scene& scene, const std::string& name, int x, int z, float top, MaterialPtr material) {
    const float bottom = -3.0f;
    return Block(scene, name, {float(x), (top + bottom) * 0.5f, float(z)}, {1.0f, top - bottom, 1.0f}, std::move(material));
}

}  // namespace

void BuildBallScene(Scene& scene) {
    Common(scene);
    const Palette& c = Colors();
    // The stairs: forward (+z) and right (+x) hops climb one step each.
    Step(scene, "Start", 0, 0, 0.0f, c.grass);
    Step(scene, "Back", 0, -1, 0.0f, c.stone);
    Step(scene, "Step1", 0, 1, 1.0f, c.stone);
    Step(scene, "Step2", 1, 1, 2.0f, c.stoneDark);
    Step(scene, "Step3", 1, 2, 3.0f, c.stone);
    Object& goal = Step(scene, "Goal", 2, 2, 4.0f, c.gold);
    // A low wall between the start and the back step: it blocks only while the bouncing ball is low.
    Block(scene, "LowWall", {0.0f, 0.6f, -0.5f}, {1.0f, 1.2f, 0.1f}, c.wood);
    // A tall wall on the left of the start: it always blocks.
    Block(scene, "TallWall", {-0.5f, 1.5f, 0.0f}, {0.1f, 3.0f, 1.0f}, c.wood);

    Object& ballObject = scene.createObject("Ball");
    ballObject.setLayer(engine::Layers::IgnoreRaycast);  // the wall test must not meet the ball itself
    ballObject.transform().setPosition({0.0f, 0.4f, 0.0f});
    ballObject.addComponent<engine::SphereCollider>().setRadius(0.4f);
    auto& body = ballObject.addComponent<engine::Rigidbody>();
    body.setFreezeRotation(true);
    Object& model = Mesh(scene, &ballObject, "Model", MeshKind::Sphere, {0, 0, 0}, glm::vec3(0.8f), c.red).object();
    model.setLayer(engine::Layers::IgnoreRaycast);
    Object& fx = scene.createObject("FX", &ballObject);
    fx.transform().setLocalPosition({0.0f, -0.35f, 0.0f});
    auto& dust = fx.addComponent<engine::ParticleSystem>();
    dust.settings().kind = engine::ParticleSystem::Kind::Sparkle;
    dust.settings().burstCount = 8;
    dust.settings().lifetime = 0.5f;
    dust.settings().speed = 1.0f;
    dust.settings().size = 0.08f;

    engine::CameraTargetGroup& group = Camera(scene, {-6.0f, 7.0f, -6.0f});
    group.addMember(ballObject, 1.0f, 3.5f);

    auto& ball = ballObject.addComponent<Ball>();
    ball.Model = &model;
    ball.FX = &dust;

    auto& level = scene.createObject("Level").addComponent<PhysicsLevel>();
    level.Player = &ballObject;
    level.Goal = &goal;
    Canvas(scene, {"HOPPING BALL", "Push the stick diagonally to hop up the stairs", "TOP REACHED!", "FELL OFF"}, true, true);
    Decorations(scene, {0.0f, 0.0f, 0.0f});
}

void RegisterPhysicsScenes(engine::Engine& engine) {
    engine.registerScene(kBallScene, BuildBallScene);
}
