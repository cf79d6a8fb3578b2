#include "physics/PhysicsScenes.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/GameSound.h"
#include "engine/audio/Synthesizer.h"
#include "core/GameBase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraFollow.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/OnScreenStick.h"
#include "engine/input/Selector.h"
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
#include "physics/ActorList.h"
#include "physics/AnimatorState.h"
#include "physics/Ball.h"
#include "physics/BoatGates.h"
#include "physics/BallisticTrajectoryRenderer.h"
#include "physics/Buoyancy.h"
#include "physics/Buoyancy2.h"
#include "physics/Coin.h"
#include "physics/ColorByTimeSpeed.h"
#include "physics/DUpdatePosition.h"
#include "physics/Finish.h"
#include "physics/JumpArea.h"
#include "physics/Jumper.h"
#include "physics/Ledge.h"
#include "physics/Lift.h"
#include "physics/LiftButton.h"
#include "physics/MoveUpDown.h"
#include "physics/Movement.h"
#include "physics/PaintBall.h"
#include "physics/PaintCoverage.h"
#include "physics/PaintThrower.h"
#include "physics/PainterScript.h"
#include "physics/Pendulum.h"
#include "physics/PendulumShot.h"
#include "physics/PhysicsLevel.h"
#include "physics/PhysicsSnapshot.h"
#include "physics/PivotDrag.h"
#include "physics/RandomAudio.h"
#include "physics/Rotate.h"
#include "physics/Rotator.h"
#include "physics/Ship.h"
#include "physics/WaterBody.h"
#include "ui/FramingAspect.h"
#include "ui/SharedEffects.h"
#include "ui/UIBuilder.h"
#include "ui/UICanvas.h"
#include "ui/UIEndPanel.h"
#include "ui/UIPauseMenu.h"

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

std::shared_ptr<engine::AudioClip> Tone(const char* name, float from, float to, float seconds) {
    engine::AudioClip::Synth s;
    s.frequency = from;
    s.endFrequency = to;
    s.duration = seconds;
    s.volume = 0.3f;
    return std::make_shared<engine::AudioClip>(engine::AudioClip::fromSynth(name, s));
}

// Effects the prototypes create by path: the shared ink and confetti, and their own exit burst.
void RegisterAssets(engine::Resources& resources) {
    RegisterSharedEffects(resources);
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

engine::CameraTargetGroup& Camera(Scene& scene, glm::vec3 followOffset, float fieldOfView = 40.0f, bool fillsLandscape = false) {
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
    // A tall phone frames its own width. A still scene fills a landscape
    // screen's height; a followed course keeps the portrait's framing there,
    // so what lies ahead stays in view.
    rig.addComponent<FramingAspect>().Widest = fillsLandscape ? 100.0f : engine::kReferenceScreen.x / engine::kReferenceScreen.y;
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
    UIBuilder{ui.scene}.FromBottom(base);  // at the bottom of a tall phone too
    UIBuilder{ui.scene}.Side(base, {0.0f, 1.0f}, {150.0f, -150.0f});  // landscape: the bottom-left corner
}

struct CanvasText {
    std::string title;
    std::string hint;
    std::string win;
    std::string fail;
    std::string goal;  // the goal card's line at the start
};

// The playground in the order its grid shows: each scene's Next opens the one after it.
constexpr std::array<const char*, 5> kPlaygroundOrder{kBallScene, kJumperScene, kBoatsScene, kPendulumScene, kPaintScene};

std::string NextScene(const std::string& scene) {
    for (std::size_t i = 0; i + 1 < kPlaygroundOrder.size(); ++i) {
        if (scene == kPlaygroundOrder[i]) return kPlaygroundOrder[i + 1];
    }
    return {};
}

// The screen canvas: the title card before play, the timer during play, the
// shared goal card and end panel, the pause corner.
Object& Canvas(Scene& scene, const CanvasText& text, bool stick, float goalY = 300.0f) {
    Ui ui{scene};
    Object& root = scene.createObject("Canvas");
    UIBuilder{scene}.ScreenCanvas(root);
    auto& canvas = root.addComponent<UICanvas>();

    engine::CanvasGroup& menu = ui.Panel("Menu", root);
    // Left of the corner's pause button; on a landscape screen in the top-left corner.
    UIBuilder side{scene};
    side.Side(ui.Box("Card", menu.object(), {320.0f, 120.0f}, {560.0f, 170.0f}, kCard).object(), {0.0f, 0.0f}, {300.0f, 105.0f});
    side.Side(ui.Label("Title", menu.object(), text.title, 52.0f, {320.0f, 90.0f}, {540.0f, 70.0f}).object(), {0.0f, 0.0f}, {300.0f, 75.0f});
    side.Side(ui.Label("Hint", menu.object(), text.hint, 25.0f, {320.0f, 160.0f}, {550.0f, 40.0f}).object(), {0.0f, 0.0f}, {300.0f, 145.0f});
    canvas.Menu = &menu;

    engine::CanvasGroup& amazing = ui.Panel("Amazing", root);
    ui.Label("Praise", amazing.object(), "Amazing!", 72.0f, {360.0f, 480.0f}, {680.0f, 100.0f}, {1.0f, 0.85f, 0.2f, 1})
        .setShadow(true);
    canvas.Amazing = &amazing;

    engine::CanvasGroup& game = ui.Panel("Game", root);
    side.Side(ui.Box("TimerCard", game.object(), {360.0f, 45.0f}, {300.0f, 56.0f}, kCard).object(), {0.5f, 0.0f}, {0.0f, 45.0f});
    canvas.Timer = &ui.Label("Timer", game.object(), "00:00:000", 30.0f, {360.0f, 45.0f}, {300.0f, 40.0f});
    side.Side(canvas.Timer->object(), {0.5f, 0.0f}, {0.0f, 45.0f});
    canvas.Game = &game;
    if (stick) Stick(ui, root);

    const std::string next = NextScene(scene.name());
    // The level flow's canvas plays the win and the loss.
    UIEndPanel::Add(scene, {.Goal = text.goal,
                            .GoalY = goalY,
                                        .WonTitle = text.win,
                                        .LostTitle = text.fail,
                                        .NextLabel = next.empty() ? "" : "Next",
                                        .NextScene = next,
                                        .OutcomeSound = false});
    UIPauseMenu::Add(scene);
    return root;
}

// Every prototype scene: flags back to idle (they outlive scene loads), the
// shared effects, and the snapshot section for scripted play.
void Common(Scene& scene) {
    GameBase::ResetGame();
    RegisterAssets(scene.engine().resources());
    scene.createObject("Selector").addComponent<engine::Selector>();  // the canvas buttons' clicks
    scene.createObject("PhysicsSnapshot").addComponent<PhysicsSnapshot>();
}

// A little life around the levels: drifting clouds, a bobbing and spinning
// marker, a lamp that follows the path puzzle's clock, a chirp, an idle pose.
void Decorations(Scene& scene, glm::vec3 around, glm::vec3 lampAt) {
    for (int i = 0; i < 3; ++i) {
        Object& cloud = Mesh(scene, nullptr, "Cloud" + std::to_string(i), MeshKind::Sphere,
                             around + glm::vec3(-8.0f + 6.0f * float(i), 9.0f + float(i % 2), 10.0f + 3.0f * float(i)),
                             {2.6f, 0.9f, 1.4f}, Colors().white)
                              .object();
        cloud.addComponent<Movement>().movementVector = {0.25f + 0.1f * float(i), 0.0f, 0.0f};
        cloud.addComponent<MoveUpDown>().Speed = 0.8f + 0.3f * float(i);
    }
    Object& lamp = Mesh(scene, nullptr, "Lamp", MeshKind::Sphere, lampAt + glm::vec3(0.0f, 3.0f, 0.0f), glm::vec3(0.5f),
                        Colors().gold)
                       .object();
    auto& colour = lamp.addComponent<ColorByTimeSpeed>();
    colour.Active = Colors().gold;
    colour.Stopped = Colors().dark;
    Object& post = Mesh(scene, nullptr, "LampPost", MeshKind::Cylinder, lampAt + glm::vec3(0.0f, 1.4f, 0.0f),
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
    // The terrace, where the way forks: right past a low fence (hop while the
    // ball bounces high), or forward up three easy steps to a tall wall that
    // shuts the last hop, so that way leads back down.
    Step(scene, "Terrace", 2, 2, 4.0f, c.grass);
    Block(scene, "Fence", {2.5f, 4.6f, 2.0f}, {0.1f, 1.2f, 1.0f}, c.wood);
    Step(scene, "Right1", 3, 2, 5.0f, c.stone);
    Step(scene, "Right2", 4, 2, 6.0f, c.stoneDark);
    Step(scene, "Right3", 4, 3, 7.0f, c.stone);
    Step(scene, "Left1", 2, 3, 5.0f, c.stoneDark);
    Step(scene, "Left2", 2, 4, 6.0f, c.stone);
    Step(scene, "Left3", 3, 4, 7.0f, c.stoneDark);
    Block(scene, "TallWall", {3.5f, 8.5f, 4.0f}, {0.1f, 3.0f, 1.0f}, c.red);
    Object& goal = Step(scene, "Goal", 4, 4, 8.0f, c.gold);
    // A low wall between the start and the back step: it blocks only while the bouncing ball is low.
    Block(scene, "LowWall", {0.0f, 0.6f, -0.5f}, {1.0f, 1.2f, 0.1f}, c.wood);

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
    level.ThreeStars = 12.0f;
    level.TwoStars = 20.0f;
    Canvas(scene, {"HOPPING BALL", "Push the stick diagonally to hop up the stairs", "TOP REACHED!", "FELL OFF",
                   "Hop up to the gold block: which way past the walls?"},
           true);
    Decorations(scene, {0.0f, 0.0f, 0.0f}, {-3.0f, 0.0f, 4.0f});
}


namespace {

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

}  // namespace

void BuildJumperScene(Scene& scene) {
    Common(scene);
    const Palette& c = Colors();
    // The path runs along +z: a start floor, a ramp up, an upper floor with the finish.
    Block(scene, "Floor", {0.0f, -0.5f, 4.0f}, {4.0f, 1.0f, 14.0f}, c.grass, "Wall");
    Object& ramp = Block(scene, "Ramp", {0.0f, 0.45f, 12.9f}, {4.0f, 1.0f, 4.3f}, c.stone, "Wall");
    ramp.transform().setEulerAngles({-14.0f, 0.0f, 0.0f});
    Block(scene, "Upper", {0.0f, 0.5f, 19.0f}, {4.0f, 1.0f, 8.0f}, c.grass, "Wall");
    // Side walls along the lower floor: mostly sideways contacts, no bounce.
    Block(scene, "WallLeft", {-2.2f, 0.5f, 4.0f}, {0.4f, 1.0f, 6.0f}, c.wood, "Wall");

    // The jumper.
    Object& player = scene.createObject("Jumper");
    player.transform().setPosition({0.0f, 1.0f, -1.5f});
    player.addComponent<engine::SphereCollider>().setRadius(0.4f);
    auto& body = player.addComponent<engine::Rigidbody>();
    body.setFreezeRotation(true);
    auto& bounce = player.addComponent<engine::AudioSource>();
    bounce.setClip(Tone("Bounce", 320.0f, 520.0f, 0.12f));
    Object& container = scene.createObject("Container", &player);
    Object& model = scene.createObject("Model", &container);
    model.transform().setLocalScale({0.5f, 0.9f, 0.5f});
    Mesh(scene, &model, "Shape", MeshKind::Sphere, {0, 0, 0}, {1.3f, 0.95f, 1.3f}, c.blue);
    Mesh(scene, &container, "Nose", MeshKind::Sphere, {0, 0.05f, 0.35f}, glm::vec3(0.18f), c.white);
    Object& target = scene.createObject("CameraPoint");
    target.transform().setPosition({0.0f, 0.0f, -1.5f});

    engine::CameraTargetGroup& group = Camera(scene, {0.0f, 6.0f, -7.0f});
    group.addMember(target, 1.0f, 4.0f);
    // A point ahead of the jumper rides with the camera's target, so the course ahead stays in view.
    Object& ahead = scene.createObject("Ahead", &target);
    ahead.transform().setLocalPosition({0.0f, 0.0f, 5.0f});
    group.addMember(ahead, 1.0f, 3.0f);
    auto& jumper = player.addComponent<Jumper>();
    jumper.Move = 3.0f;
    jumper.Target = &target;
    jumper.Container = &container;
    jumper.Model = &model;

    // Coins off the straight line: one on the way, two out to the sides.
    MakeCoin(scene, "Coin0", {0.0f, 1.0f, 3.0f});
    MakeCoin(scene, "Coin1", {-1.3f, 1.0f, 5.5f});
    MakeCoin(scene, "Coin2", {1.3f, 1.0f, 8.5f});

    // A door across the path before the ramp, opened only by the switch out on
    // the right: holding straight on never reaches the finish.
    Object& doorObject = Block(scene, "Door", {0.0f, 1.5f, 10.6f}, {4.0f, 3.0f, 0.4f}, c.red);
    auto& door = doorObject.addComponent<Lift>();
    door.Auto = false;
    door.Height = 3.2f;
    door.Time = 0.8f;
    for (int side = -1; side <= 1; side += 2) {
        Mesh(scene, nullptr, side < 0 ? "DoorPostLeft" : "DoorPostRight", MeshKind::Box, {2.15f * float(side), 2.0f, 10.6f},
             {0.3f, 4.0f, 0.5f}, c.wood);
    }
    auto& doorSwitch = MakeButton(scene, "DoorSwitch", {1.3f, 0.05f, 7.0f});
    doorSwitch.Target = &door;
    doorSwitch.Num = 1;  // up once, and it stays open

    // A jump pad on the upper floor.
    Object& pad = Block(scene, "JumpPad", {0.0f, 1.05f, 17.0f}, {1.6f, 0.1f, 1.6f}, c.pink);
    pad.getComponent<engine::BoxCollider>()->setSize({1.0f, 6.0f, 1.0f});
    pad.addComponent<JumpArea>().Power = 250.0f;

    // A button on the path raises a lift beside it (not automatic).
    Object& liftObject = Block(scene, "Lift", {3.2f, -0.2f, 4.0f}, {2.0f, 0.4f, 2.0f}, c.stoneDark, "Wall");
    auto& lift = liftObject.addComponent<Lift>();
    lift.Auto = false;
    MakeButton(scene, "LiftButton", {0.0f, 0.05f, 1.0f}).Target = &lift;

    // An automatic ledge and a rotating bar out to the side, and a list that
    // gathers a second group of movers without starting them.
    Object& ledgeObject = Block(scene, "Ledge", {-3.6f, 0.3f, 10.0f}, {2.0f, 0.4f, 2.0f}, c.wood, "Wall");
    ledgeObject.addComponent<Ledge>().Move = {0.0f, 0.0f, 4.0f};
    Object& bar = Block(scene, "Bar", {3.6f, 1.5f, 18.0f}, {3.0f, 0.3f, 0.3f}, c.red);
    bar.addComponent<Rotator>().Rotate = {0.0f, 90.0f, 0.0f};
    Object& gates = scene.createObject("Gates");
    gates.addComponent<ActorList>().Auto = true;
    Object& gateLift = Block(scene, "GateLift", {-3.2f, 0.0f, 19.0f}, {1.5f, 0.3f, 1.5f}, c.stone, "Wall", &gates);
    gateLift.addComponent<Lift>().Auto = false;

    Block(scene, "EndWall", {0.0f, 2.0f, 23.2f}, {4.0f, 3.0f, 0.4f}, c.wood);  // no running off after the finish
    Object& finish = scene.createObject("FinishLine");
    finish.transform().setPosition({0.0f, 2.0f, 21.5f});
    auto& trigger = finish.addComponent<engine::BoxCollider>();
    trigger.setSize({4.0f, 3.0f, 0.6f});
    trigger.setIsTrigger(true);
    finish.addComponent<Finish>();
    Mesh(scene, &finish, "PostLeft", MeshKind::Cylinder, {-2.0f, 0.0f, 0.0f}, {0.2f, 3.0f, 0.2f}, c.white);
    Mesh(scene, &finish, "PostRight", MeshKind::Cylinder, {2.0f, 0.0f, 0.0f}, {0.2f, 3.0f, 0.2f}, c.white);
    Mesh(scene, &finish, "Banner", MeshKind::Box, {0.0f, 1.4f, 0.0f}, {4.2f, 0.5f, 0.1f}, c.green);

    auto& level = scene.createObject("Level").addComponent<PhysicsLevel>();
    level.ThreeStars = 9.0f;
    level.TwoStars = 15.0f;
    Canvas(scene, {"JUMPER", "Steer with the stick to the finish", "FINISHED!", "FELL OFF",
                   "Step on the red switch to open the door, then run to the finish"},
           true, 880.0f);
    Decorations(scene, {0.0f, 0.0f, 6.0f}, {-3.0f, 0.0f, 10.0f});
}

// ------------------------------------------------------------ boats

namespace {

// The lake's rim: thick walls round the water, open only where the river comes
// in, tall enough that no boat rides over them and thick enough that none
// passes through in one physics step.
void PoolWalls(Scene& scene) {
    const MaterialPtr& wood = Colors().wood;
    constexpr float kTop = 0.9f, kBottom = -4.5f, kThick = 1.0f;
    const float y = (kTop + kBottom) * 0.5f, h = kTop - kBottom;
    Block(scene, "WallWest", {10.0f + kThick * 0.5f, y, 1.0f}, {kThick, h, 17.0f}, wood);
    Block(scene, "WallEast", {-10.0f - kThick * 0.5f, y, 1.0f}, {kThick, h, 17.0f}, wood);
    Block(scene, "WallSouth", {0.0f, y, -7.0f - kThick * 0.5f}, {21.0f + 2.0f * kThick, h, kThick}, wood);
    // The north side, either side of the river's mouth (x -0.5 .. 4.5).
    Block(scene, "WallNorthLeft", {-5.25f, y, 9.0f + kThick * 0.5f}, {9.5f + kThick, h, kThick}, wood);
    Block(scene, "WallNorthRight", {7.75f, y, 9.0f + kThick * 0.5f}, {5.5f + kThick, h, kThick}, wood);
}

}  // namespace

namespace {

// A gate over the water: two posts and a bar across the way, round a trigger box the boat passes through.
Object& BoatGate(Scene& scene, const std::string& name, glm::vec3 at, glm::vec3 size) {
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

}  // namespace

void BuildBoatsScene(Scene& scene) {
    Common(scene);
    const Palette& c = Colors();
    // The lake: a water volume whose surface is at y = 0.
    Object& lake = scene.createObject("Lake");
    lake.transform().setPosition({0.0f, -2.0f, 1.0f});
    lake.addComponent<engine::BoxCollider>().setSize({20.0f, 4.0f, 16.0f});
    lake.addComponent<WaterBody>().surfaceLevel = 2.0f;
    Mesh(scene, &lake, "Surface", MeshKind::Box, {0.0f, 1.95f, 0.0f}, {20.0f, 0.1f, 16.0f}, c.water);
    Block(scene, "LakeBed", {0.0f, -4.5f, 1.0f}, {20.0f, 1.0f, 16.0f}, c.stoneDark);
    Block(scene, "Shore", {0.0f, -1.0f, 13.0f}, {20.0f, 1.0f, 8.0f}, c.grass);
    // The hill the river comes down.
    Object& hill = Block(scene, "Hill", {-5.0f, 0.2f, 14.5f}, {10.0f, 1.0f, 5.0f}, c.grass);
    hill.transform().setEulerAngles({0.0f, 0.0f, -12.0f});

    // The river, running down into the lake.
    Object& riverObject = scene.createObject("River");
    auto& river = riverObject.addComponent<engine::Spline>();
    river.setPoints({{-9.0f, 2.2f, 14.0f}, {-5.0f, 1.5f, 13.5f}, {-1.0f, 0.7f, 12.0f}, {1.5f, 0.2f, 9.0f}, {2.5f, 0.0f, 5.0f}});
    auto& riverLine = riverObject.addComponent<engine::LineRenderer>();
    riverLine.setWidth(1.6f);
    riverLine.setColor({0.3f, 0.6f, 0.9f, 1.0f});
    std::vector<glm::vec3> bed = river.samples();
    for (glm::vec3& p : bed) p.y -= 0.05f;
    riverLine.setPoints(bed);

    // The steerable boat drifts down the river.
    Object& boat = scene.createObject("Boat");
    boat.setTag("Player");
    boat.transform().setPosition(river.evaluate(0.04f).position + glm::vec3(0.0f, -0.2f, 0.0f));
    boat.addComponent<engine::BoxCollider>().setSize({0.8f, 0.4f, 1.4f});
    auto& boatBody = boat.addComponent<engine::Rigidbody>();
    boatBody.setMass(5.0f);
    boatBody.setDrag(0.8f);
    Mesh(scene, &boat, "Hull", MeshKind::RoundedBox, {0, 0, 0}, {0.8f, 0.4f, 1.4f}, c.wood);
    Mesh(scene, &boat, "Sail", MeshKind::Box, {0, 0.6f, 0}, {0.05f, 0.8f, 0.6f}, c.white);
    auto& projector = boat.addComponent<engine::SplineProjector>();
    projector.spline = &river;
    auto& float1 = boat.addComponent<Buoyancy>();
    float1.UnderControl = true;
    float1.buoyantForce = 20.0f;
    float1.offsetY = -0.4f;  // rides high enough to show its hull

    // A crate dropped into the lake finds its depth.
    Object& crate = scene.createObject("Crate");
    crate.transform().setPosition({-4.0f, 1.5f, -2.0f});
    crate.addComponent<engine::BoxCollider>().setSize(glm::vec3(0.8f));
    auto& crateBody = crate.addComponent<engine::Rigidbody>();
    crateBody.setDrag(0.8f);
    crateBody.setAngularDrag(0.5f);
    Mesh(scene, &crate, "Box", MeshKind::Box, {0, 0, 0}, glm::vec3(0.8f), c.wood);
    auto& crateFloat = crate.addComponent<Buoyancy>();
    crateFloat.buoyantForce = 20.0f;
    crateFloat.offsetY = -0.3f;

    // The ship: one body, two floats with engines.
    Object& shipObject = scene.createObject("Ship");
    shipObject.transform().setPosition({-2.0f, 0.0f, -3.0f});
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

    // The quay, with a button where the river meets the lake: the boat starts the ship.
    Block(scene, "Quay", {5.5f, 0.0f, 3.0f}, {3.0f, 0.6f, 3.0f}, c.stone);
    auto& button = MakeButton(scene, "ShipButton", {3.0f, 0.1f, 3.0f});
    button.Target = &ship;
    button.getComponent<engine::BoxCollider>()->setSize({2.0f, 1.4f, 2.0f});

    Object& buoy = Mesh(scene, nullptr, "Buoy", MeshKind::Sphere, {5.0f, 0.1f, -4.0f}, glm::vec3(0.5f), c.gold).object();
    buoy.addComponent<MoveUpDown>().Height = 0.1f;

    PoolWalls(scene);
    // The goal: the dock across the lake, a trigger box over the water beside the pier.
    Object& dock = scene.createObject("Dock");
    dock.transform().setPosition({-7.6f, 0.0f, -5.2f});
    auto& dockBox = dock.addComponent<engine::BoxCollider>();
    dockBox.setSize({3.4f, 2.0f, 3.6f});
    dockBox.setIsTrigger(true);
    Mesh(scene, &dock, "Pier", MeshKind::Box, {-1.9f, 0.25f, 0.0f}, {0.8f, 0.3f, 3.4f}, c.wood);
    Mesh(scene, &dock, "Flag", MeshKind::Box, {-1.9f, 1.2f, 1.4f}, {0.08f, 1.6f, 0.08f}, c.white);
    Mesh(scene, &dock, "Banner", MeshKind::Box, {-1.6f, 1.8f, 1.4f}, {0.6f, 0.4f, 0.05f}, c.green);
    Mesh(scene, &dock, "Mark", MeshKind::Cylinder, {0.0f, 0.02f, 0.0f}, {2.6f, 0.04f, 2.6f}, c.gold);

    engine::CameraTargetGroup& group = Camera(scene, {0.0f, 12.0f, -10.0f});
    group.addMember(lake, 1.0f, 10.0f);
    auto& level = scene.createObject("Level").addComponent<PhysicsLevel>();
    level.Player = &boat;
    level.Goal = &dock;
    level.ThreeStars = 20.0f;
    level.TwoStars = 35.0f;
    Object& canvas = Canvas(scene, {"BOATS", "The river carries the boat; steer with the stick", "DOCKED!", "LOST AT SEA",
                                    "Steer through both gates, then to the gold dock"},
                            true);
    // Two gates on the way across the lake: the dock counts once both are passed.
    auto& gates = scene.createObject("Gates").addComponent<BoatGates>();
    gates.Boat = &boat;
    gates.Level = &level;
    gates.Passed = c.green;
    gates.Gates.emplace_back(&BoatGate(scene, "Gate1", {-2.0f, 0.0f, 1.0f}, {3.0f, 2.0f, 1.0f}));
    gates.Gates.emplace_back(&BoatGate(scene, "Gate2", {-3.5f, 0.0f, -5.6f}, {1.0f, 2.0f, 2.8f}));
    UIBuilder ui{scene};
    engine::Image& gatesCard = ui.Box("GatesCard", canvas, {360.0f, 230.0f}, {420.0f, 56.0f}, kCard);
    gatesCard.setSprite("round");
    gates.Label = &ui.Label("Gates", canvas, "", 28.0f, {360.0f, 230.0f}, {410.0f, 44.0f}, kInk);
    ui.Side(gatesCard.object(), {0.5f, 1.0f}, {0.0f, -45.0f});  // landscape: at the bottom, clear of the title card
    ui.Side(gates.Label->object(), {0.5f, 1.0f}, {0.0f, -45.0f});
    Decorations(scene, {0.0f, 0.0f, 8.0f}, {-2.0f, -0.5f, 12.0f});
}

// ------------------------------------------------------------ pendulum

void BuildPendulumScene(Scene& scene) {
    Common(scene);
    const Palette& c = Colors();
    Block(scene, "Ground", {0.0f, -0.5f, 0.5f}, {14.0f, 1.0f, 7.0f}, c.grass);
    // The swing's frame in front; the two others hang from a frame of their
    // own behind it, so no rope or bob ever meets another.
    // Wide enough that the swing, its pivot anywhere along the beam, clears the posts.
    Mesh(scene, nullptr, "Beam", MeshKind::Box, {0.0f, 4.6f, 0.0f}, {11.0f, 0.25f, 0.4f}, c.wood);
    Mesh(scene, nullptr, "PostLeft", MeshKind::Box, {-5.4f, 2.3f, 0.0f}, {0.25f, 4.6f, 0.25f}, c.wood);
    Mesh(scene, nullptr, "PostRight", MeshKind::Box, {5.4f, 2.3f, 0.0f}, {0.25f, 4.6f, 0.25f}, c.wood);
    constexpr float kBack = 1.4f;
    Mesh(scene, nullptr, "BackBeam", MeshKind::Box, {0.0f, 4.6f, kBack}, {7.0f, 0.25f, 0.4f}, c.stoneDark);
    Mesh(scene, nullptr, "BackPostLeft", MeshKind::Box, {-3.4f, 2.3f, kBack}, {0.25f, 4.6f, 0.25f}, c.stoneDark);
    Mesh(scene, nullptr, "BackPostRight", MeshKind::Box, {3.4f, 2.3f, kBack}, {0.25f, 4.6f, 0.25f}, c.stoneDark);
    struct Setup {
        const char* name;
        float x;
        float z;
        glm::vec3 bobOffset;
        MaterialPtr material;
        bool draggable;
    };
    const Setup setups[] = {
        {"PendulumLeft", -2.2f, kBack, {0.9f, -2.3f, 0.0f}, c.blue, false},
        {"PendulumMiddle", 0.0f, 0.0f, {-1.6f, -2.0f, 0.0f}, c.red, true},
        {"PendulumRight", 2.2f, kBack, {0.0f, -1.6f, 0.0f}, c.gold, false},
    };
    Pendulum* swing = nullptr;
    for (const Setup& s : setups) {
        Object& root = scene.createObject(s.name);
        Object& pivot = Mesh(scene, nullptr, std::string(s.name) + "Pivot", MeshKind::Sphere, {s.x, 4.45f, s.z},
                             glm::vec3(s.draggable ? 0.35f : 0.2f), s.draggable ? c.pink : c.dark)
                            .object();
        Object& bob = Mesh(scene, nullptr, std::string(s.name) + "Bob", MeshKind::Sphere,
                           glm::vec3(s.x, 4.45f, s.z) + s.bobOffset, glm::vec3(0.5f), s.material)
                          .object();
        auto& rope = root.addComponent<engine::LineRenderer>();
        rope.setWidth(0.05f);
        rope.setColor({0.25f, 0.2f, 0.15f, 1.0f});
        auto& pendulum = root.addComponent<Pendulum>();
        pendulum.Pivot = &pivot;
        pendulum.Bob = &bob;
        pendulum.Line = &rope;
        if (s.draggable) {
            // The pivot slides along the beam it hangs from.
            auto& drag = pivot.addComponent<PivotDrag>();
            drag.OnRail = true;
            drag.RailMinX = -2.4f;
            drag.RailMaxX = 2.4f;
            swing = &pendulum;
        }
    }
    // The basket on the ground under the beam's right end: a box that catches the bob inside its walls.
    Object& basket = scene.createObject("Basket");
    basket.transform().setPosition({3.4f, 0.45f, 0.0f});
    basket.addComponent<engine::BoxCollider>().setSize({1.6f, 0.9f, 1.6f});
    Mesh(scene, &basket, "Bottom", MeshKind::Box, {0.0f, -0.4f, 0.0f}, {1.8f, 0.1f, 1.8f}, c.wood);
    for (int side = -1; side <= 1; side += 2) {
        Mesh(scene, &basket, side < 0 ? "SideLeft" : "SideRight", MeshKind::Box, {0.9f * float(side), 0.0f, 0.0f},
             {0.1f, 0.9f, 1.8f}, c.wood);
        Mesh(scene, &basket, side < 0 ? "SideFront" : "SideBack", MeshKind::Box, {0.0f, 0.0f, 0.9f * float(side)},
             {1.8f, 0.9f, 0.1f}, c.wood);
    }

    Object& focus = scene.createObject("Focus");
    focus.transform().setPosition({0.0f, 2.4f, 0.0f});
    engine::CameraTargetGroup& group = Camera(scene, {0.0f, 1.5f, -10.0f}, 40.0f, true);
    group.addMember(focus, 1.0f, 5.8f);
    auto& level = scene.createObject("Level").addComponent<PhysicsLevel>();
    level.StartOnTouch = true;
    level.Measure = SceneRecord::Measure::Moves;
    level.ThreeStars = 1.0f;
    level.TwoStars = 3.0f;
    Object& canvas = Canvas(scene, {"PENDULUMS", "Drag the pink pivot to swing the red one", "IN THE BASKET!", "",
                                    "Swing the red ball, then Release it into the basket"},
                            false);
    UIBuilder ui{scene};
    auto& shot = scene.createObject("Shot").addComponent<PendulumShot>();
    shot.Swing = swing;
    shot.Basket = &basket;
    shot.Level = &level;
    shot.Release = &ui.MakeButton("Release", canvas, "Release", {360.0f, 1160.0f}, {320.0f, 110.0f}, kOrangeButton);
    ui.FromBottom(shot.Release->object());                              // at the bottom of a tall phone too
    ui.Side(shot.Release->object(), {1.0f, 1.0f}, {-200.0f, -90.0f});  // landscape: the bottom-right corner
    Decorations(scene, {0.0f, 0.0f, 4.0f}, {-5.2f, 0.0f, 1.5f});
}

// ------------------------------------------------------------ paint

void BuildPaintScene(Scene& scene) {
    Common(scene);
    const Palette& c = Colors();
    Block(scene, "Floor", {0.0f, -0.5f, 3.0f}, {12.0f, 1.0f, 14.0f}, c.white);
    Block(scene, "BackWall", {0.0f, 2.0f, 9.0f}, {12.0f, 4.0f, 0.5f}, c.white);
    Block(scene, "Crate", {-2.5f, 0.6f, 4.0f}, {1.2f, 1.2f, 1.2f}, c.stone);
    Block(scene, "Pillar", {2.5f, 1.0f, 5.0f}, {0.8f, 2.0f, 0.8f}, c.stoneDark);
    Object& spinner = Block(scene, "Spinner", {0.0f, 0.5f, 6.5f}, {2.5f, 1.0f, 0.4f}, c.stone);
    auto& spin = spinner.addComponent<Rotate>();
    spin.eulerAngles = {0.0f, 20.0f, 0.0f};

    auto& resources = scene.engine().resources();
    if (!resources.contains("Paint/Decal")) {
        resources.addTemplate("Paint/Decal", [](Scene& s) -> Object& {
            Object& decal = s.createObject("Decal");
            decal.setLayer(engine::Layers::IgnoreRaycast);
            // A flat disc facing the decal's back, a hair off the surface.
            Object& disc = Mesh(s, &decal, "Disc", MeshKind::Cylinder, {0.0f, 0.0f, -0.02f}, {0.5f, 0.02f, 0.5f},
                                Colors().pink).object();
            disc.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
            disc.setLayer(engine::Layers::IgnoreRaycast);
            return decal;
        });
        resources.addTemplate("Paint/Ball", [](Scene& s) -> Object& {
            Object& ball = s.createObject("PaintBall");
            ball.setLayer(engine::Layers::IgnoreRaycast);
            ball.addComponent<engine::SphereCollider>().setRadius(0.18f);
            ball.addComponent<engine::Rigidbody>().setMass(0.2f);
            Mesh(s, &ball, "Shape", MeshKind::Sphere, {0, 0, 0}, glm::vec3(0.36f), Colors().pink).object().setLayer(
                engine::Layers::IgnoreRaycast);
            ball.addComponent<PaintBall>();
            return ball;
        });
    }
    Object& painterObject = scene.createObject("Painter");
    auto& painter = painterObject.addComponent<PainterScript>();
    painter.PaintPrefab = resources.load<engine::ObjectTemplate>("Paint/Decal");

    Object& thrower = scene.createObject("Thrower");
    thrower.transform().setPosition({0.0f, 1.0f, -2.5f});
    Mesh(scene, &thrower, "Hand", MeshKind::Sphere, {0, 0, 0}, glm::vec3(0.3f), c.pink).object().setLayer(
        engine::Layers::IgnoreRaycast);
    Object& preview = scene.createObject("Trajectory");
    auto& line = preview.addComponent<engine::LineRenderer>();
    line.setWidth(0.06f);
    line.setColor({0.95f, 0.4f, 0.6f, 1.0f});
    Object& end = Mesh(scene, nullptr, "TrajectoryEnd", MeshKind::Cylinder, {0.0f, -5.0f, 0.0f}, {0.4f, 0.03f, 0.4f},
                       c.dark).object();
    end.setLayer(engine::Layers::IgnoreRaycast);
    auto& trajectory = preview.addComponent<BallisticTrajectoryRenderer>();
    trajectory.line = &line;
    trajectory.End = &end;
    trajectory.maxCurveLength = 14.0f;
    auto& throws = thrower.addComponent<PaintThrower>();
    throws.Trajectory = &trajectory;
    throws.BallPrefab = resources.load<engine::ObjectTemplate>("Paint/Ball");

    // Three paints to choose from; the square on the floor wants the blue.
    painter.Paints = {c.pink, c.blue, c.gold};
    Mesh(scene, nullptr, "Target", MeshKind::Box, {0.0f, 0.004f, 3.0f}, {3.0f, 0.004f, 3.0f}, Mat("TargetBlue", {0.6f, 0.75f, 0.95f, 1}))
        .object()
        .setLayer(engine::Layers::IgnoreRaycast);
    for (int side = -1; side <= 1; side += 2) {
        Mesh(scene, nullptr, "TargetEdgeX" + std::to_string(side), MeshKind::Box, {1.55f * float(side), 0.01f, 3.0f},
             {0.1f, 0.01f, 3.2f}, c.blue)
            .object()
            .setLayer(engine::Layers::IgnoreRaycast);
        Mesh(scene, nullptr, "TargetEdgeZ" + std::to_string(side), MeshKind::Box, {0.0f, 0.01f, 3.0f + 1.55f * float(side)},
             {3.2f, 0.01f, 0.1f}, c.blue)
            .object()
            .setLayer(engine::Layers::IgnoreRaycast);
    }

    Object& focus = scene.createObject("Focus");
    focus.transform().setPosition({0.0f, 0.5f, 3.0f});
    engine::CameraTargetGroup& group = Camera(scene, {0.0f, 7.0f, -9.0f});
    group.addMember(focus, 1.0f, 5.5f);
    auto& level = scene.createObject("Level").addComponent<PhysicsLevel>();
    level.StartOnTouch = true;
    level.Measure = SceneRecord::Measure::Moves;
    level.ThreeStars = 6.0f;
    level.TwoStars = 9.0f;
    Object& canvas = Canvas(scene, {"PAINT", "Drag to aim, let go to throw", "PAINTED!", "",
                                    "Pick blue, then throw until the blue square is covered"},
                            false);
    UIBuilder ui{scene};
    auto& coverage = scene.createObject("Coverage").addComponent<PaintCoverage>();
    coverage.Min = {-1.5f, 1.5f};
    coverage.Max = {1.5f, 4.5f};
    coverage.Paint = 1;
    coverage.Share = 0.4f;
    coverage.Thrower = &throws;
    coverage.Level = &level;
    // Kept above the bottom edge on a tall phone; landscape: the share at the
    // bottom, the paints down the right side.
    engine::Image& cover = ui.Box("CoverCard", canvas, {360.0f, 1060.0f}, {600.0f, 56.0f}, kCard);
    cover.setSprite("round");
    Object& coverCard = cover.object();
    coverage.Label = &ui.Label("Cover", canvas, "", 28.0f, {360.0f, 1060.0f}, {590.0f, 44.0f}, kInk);
    for (Object* o : {&coverCard, &coverage.Label->object()}) {
        ui.FromBottom(*o);
        ui.Side(*o, {0.5f, 1.0f}, {0.0f, -45.0f});
    }
    const struct {
        const char* name;
        Color color;
    } paints[] = {{"PaintPink", c.pink->color()}, {"PaintBlue", c.blue->color()}, {"PaintGold", c.gold->color()}};
    for (int i = 0; i < 3; ++i) {
        engine::Button& b = ui.MakeButton(paints[i].name, canvas, "", {200.0f + 160.0f * float(i), 1170.0f}, {120.0f, 120.0f},
                                          paints[i].color);
        b.getComponent<engine::Image>()->setSprite("circle");
        ui.FromBottom(b.object());
        ui.Side(b.object(), {1.0f, 0.5f}, {-100.0f, -160.0f + 160.0f * float(i)});
        coverage.PaintButtons.emplace_back(&b);
    }
    Decorations(scene, {0.0f, 0.0f, 6.0f}, {-4.5f, 0.0f, 7.5f});
}

void RegisterPhysicsSounds() {
    using engine::Synthesizer;
    auto tone = [](float start, float note, float volume, float length, float endNote = 0.0f) {
        Synthesizer::Tone t;
        t.start = start;
        t.frequency = Synthesizer::noteHz(note);
        t.endFrequency = endNote > 0.0f ? Synthesizer::noteHz(endNote) : 0.0f;
        t.volume = volume;
        t.overtone = 0.2f;
        t.attack = 0.004f;
        t.decay = length * 0.5f;
        t.duration = length;
        t.release = 0.04f;
        return t;
    };
    auto noise = [](float start, float volume, float length, float lowpass) {
        Synthesizer::Tone t;
        t.wave = Synthesizer::Wave::Noise;
        t.start = start;
        t.volume = volume;
        t.attack = 0.005f;
        t.decay = length * 0.4f;
        t.duration = length;
        t.release = 0.05f;
        t.lowpass = lowpass;
        return t;
    };
    GameSound::Register("Hop", {tone(0.0f, 64, 0.2f, 0.16f, 71)});
    GameSound::Register("Land", {tone(0.0f, 48, 0.24f, 0.12f, 43), noise(0.0f, 0.08f, 0.08f, 900.0f)});
    GameSound::Register("Coin", {tone(0.0f, 88, 0.16f, 0.1f), tone(0.07f, 95, 0.16f, 0.25f)});
    GameSound::Register("Pad", {tone(0.0f, 55, 0.22f, 0.3f, 79)});
    GameSound::Register("Switch", {tone(0.0f, 84, 0.16f, 0.05f), tone(0.06f, 79, 0.16f, 0.08f)});
    GameSound::Register("Lift", {tone(0.0f, 43, 0.2f, 0.6f, 50)});
    GameSound::Register("Splash", {noise(0.0f, 0.22f, 0.45f, 2500.0f), tone(0.0f, 67, 0.08f, 0.2f, 55)});
    GameSound::Register("Gate", {tone(0.0f, 79, 0.16f, 0.12f), tone(0.08f, 86, 0.16f, 0.3f)});
    GameSound::Register("RopeRelease", {noise(0.0f, 0.16f, 0.06f, 6000.0f), tone(0.0f, 76, 0.16f, 0.2f, 88)});
    GameSound::Register("BasketIn", {noise(0.0f, 0.16f, 0.12f, 1500.0f), tone(0.05f, 79, 0.16f, 0.3f), tone(0.15f, 84, 0.16f, 0.4f)});
    GameSound::Register("Thud", {tone(0.0f, 40, 0.26f, 0.2f, 33), noise(0.0f, 0.1f, 0.12f, 600.0f)});
    GameSound::Register("Throw", {noise(0.0f, 0.12f, 0.18f, 3000.0f), tone(0.0f, 60, 0.1f, 0.18f, 72)});
    GameSound::Register("PaintHit", {noise(0.0f, 0.22f, 0.2f, 1800.0f), tone(0.0f, 52, 0.12f, 0.12f, 45)});
}

void RegisterPhysicsScenes(engine::Engine& engine) {
    RegisterPhysicsSounds();
    engine.registerScene(kBallScene, BuildBallScene);
    engine.registerScene(kJumperScene, BuildJumperScene);
    engine.registerScene(kBoatsScene, BuildBoatsScene);
    engine.registerScene(kPendulumScene, BuildPendulumScene);
    engine.registerScene(kPaintScene, BuildPaintScene);
}
