/*
 * Builds the five playground scenes and registers them, together with their sounds, on the engine.
 * Each builder first loads its course file and returns at once if that fails, leaving the error
 * screen alone in the scene. Otherwise it resets the shared game state, has CourseBuilder place
 * the course, adds the player or tools, camera, level rules and canvas in code, and puts the
 * decorations in last. The parts know each other through plain pointers set here, so an object has
 * to exist before the component that refers to it is wired up. Canvas finds the following level by
 * comparing the scene's name with the playground order.
 */
#include "physics/PhysicsScenes.h"

#include <array>
#include <memory>
#include <optional>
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
#include "engine/scene/Log.h"
#include "engine/scene/Resources.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineProjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "physics/AnimatorState.h"
#include "physics/Ball.h"
#include "physics/BoatGates.h"
#include "physics/BallisticTrajectoryRenderer.h"
#include "physics/Buoyancy.h"
#include "physics/ColorByTimeSpeed.h"
#include "physics/Course.h"
#include "physics/CourseBuilder.h"
#include "physics/DUpdatePosition.h"
#include "physics/Jumper.h"
#include "physics/MoveUpDown.h"
#include "physics/Movement.h"
#include "physics/PaintBall.h"
#include "physics/PaintCoverage.h"
#include "physics/PaintThrower.h"
#include "physics/PainterScript.h"
#include "physics/Pendulum.h"
#include "physics/PendulumShot.h"
#include "physics/PhysicsLevel.h"
#include "physics/PhysicsPalette.h"
#include "physics/PhysicsSnapshot.h"
#include "physics/RandomAudio.h"
#include "ui/ScreenShapeFraming.h"
#include "ui/SharedEffects.h"
#include "ui/UIBuilder.h"
#include "ui/UICanvas.h"
#include "ui/UIEndPanel.h"
#include "ui/UIFileErrorScreen.h"
#include "ui/UIPauseMenu.h"

namespace {

using engine::Color;
using engine::MeshKind;
using engine::Object;
using engine::Scene;

using MaterialPtr = std::shared_ptr<engine::Material>;

using Palette = PhysicsPalette;

const Palette& Colors() { return PhysicsPalette::Get(); }

// Takes the material by value and moves it on, so a caller can pass a palette entry and the
// palette keeps its own. A null parent leaves the mesh standing on its own in the scene. It
// returns the renderer; callers that need the object go on with .object().
engine::MeshRenderer& Mesh(Scene& scene, Object* parent, const std::string& name, MeshKind kind, glm::vec3 position,
                           glm::vec3 scale, MaterialPtr material) {
    return engine::MeshRenderer::create(scene, parent, name, kind, position, scale, std::move(material));
}

// Makes a short sweep from one pitch to another, in hertz: Bounce rises from 320 to 520 within
// 0.12 seconds. Each call synthesizes a new clip, so keep the result instead of asking for it on
// every play.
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
    // The resources belong to the engine and outlive a scene, and every builder comes through
    // here. The test keeps the template from being added again when a second level is built.
    if (!resources.contains("FX/ExitConfetti")) {
        resources.addTemplate("FX/ExitConfetti", [](Scene& s) -> Object& {
            Object& root = s.createObject("ExitConfetti");
            auto& ps = root.addComponent<engine::ParticleSystem>();
            ps.settings().kind = engine::ParticleSystem::Kind::Confetti;
            // In world space the pieces stay where they were thrown, even if the object that
            // emitted them moves.
            ps.settings().space = engine::ParticleSystem::Space::World;
            ps.settings().burstCount = 60;
            ps.settings().lifetime = 2.0f;
            ps.settings().speed = 5.0f;
            ps.settings().size = 0.12f;
            ps.settings().palette = {{0.23f, 0.48f, 0.84f, 1}, {0.95f, 0.76f, 0.19f, 1}, {0.88f, 0.28f, 0.24f, 1},
                                     {0.35f, 0.72f, 0.36f, 1}};
            // Clears the burst away by itself, so whoever creates it need not keep track of it.
            // The delay is longer than the 2 second particle lifetime, so the confetti has faded
            // before its object goes.
            root.destroy(3.0f);
            return root;
        });
    }
}

// ------------------------------------------------------------ camera

engine::CameraTargetGroup& Camera(Scene& scene, glm::vec3 followOffset, float fieldOfView = 40.0f, bool fillsLandscape = false) {
    // The main camera carries just the brain; offset, field of view and framing sit on the
    // separate rig, whose virtual camera looks at the target group. The group is returned empty,
    // so the calling builder must add what should stay in view.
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
    rig.addComponent<ScreenShapeFraming>().Widest = fillsLandscape ? 100.0f : engine::kReferenceScreen.x / engine::kReferenceScreen.y;
    rig.addComponent<engine::CameraFollow>().setFollowOffset(followOffset);
    return group;
}

// ------------------------------------------------------------ interface

constexpr Color kInk{0.16f, 0.2f, 0.18f, 1.0f};
constexpr Color kCard{0.98f, 0.96f, 0.9f, 0.94f};
constexpr Color kOrangeButton{0.93f, 0.55f, 0.2f, 1.0f};

// Helpers for laying out the canvas. A position is the element's centre, counted from the parent's
// top-left corner with y growing downward: the timer at y 45 is near the top, the stick at y 1110
// near the bottom. The scene is only borrowed, so a Ui must not outlive it.
struct Ui {
    Scene& scene;

    // The corner anchor with a centred pivot makes the anchored position the element's centre. The
    // title card at {320, 120} with size {560, 170} therefore spans x 40 to 600 and y 35 to 205.
    Object& Element(const std::string& name, Object& parent, glm::vec2 center, glm::vec2 size) {
        Object& o = scene.createObject(name, &parent);
        auto& r = o.addComponent<engine::RectTransform>();
        r.setAnchor({0.0f, 0.0f});
        r.setPivot({0.5f, 0.5f});
        r.setAnchoredPosition(center);
        r.setSizeDelta(size);
        return o;
    }
    // Anchors stretched from corner to corner with a zero size delta give the panel exactly its
    // parent's area. Children can so use the same coordinates as on the canvas root, while the
    // group lets them be shown or faded together.
    engine::CanvasGroup& Panel(const std::string& name, Object& parent) {
        Object& o = scene.createObject(name, &parent);
        auto& r = o.addComponent<engine::RectTransform>();
        r.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        r.setSizeDelta({0.0f, 0.0f});
        return o.addComponent<engine::CanvasGroup>();
    }
    // Text only, with no background. Where a card is wanted behind it, the caller makes a Box of
    // its own, and the two have to be moved together.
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
        // The button goes on the same object as the box's image, so the image is its face and can
        // be fetched from the button later, as the paint scene does to make its buttons round.
        Object& o = Box(name, parent, center, size, color).object();
        auto& button = o.addComponent<engine::Button>();
        // The label is a child, so its centre counts from the button's own corner: half the size,
        // {160, 55} for a button of {320, 110}. An empty text still makes a label, one that shows
        // nothing.
        Label(name + "Label", o, text, 36.0f, size * 0.5f, size, {1, 1, 1, 1});
        return button;
    }
};

// The on-screen stick, bottom left: a base and a knob that follows the finger.
void Stick(Ui& ui, Object& canvas) {
    // The knob is a child of the base, so moving the base for a tall or landscape screen takes the
    // knob along. Its {120, 120} is the middle of the 240 wide base.
    Object& base = ui.Box("Stick", canvas, {150.0f, 1110.0f}, {240.0f, 240.0f}, {1, 1, 1, 0.25f}).object();
    Object& knob = ui.Box("Knob", base, {120.0f, 120.0f}, {100.0f, 100.0f}, {1, 1, 1, 0.6f}).object();
    auto& knobRect = *knob.getComponent<engine::RectTransform>();
    // Laid out from the base's centre, so the stick can move it by the offset alone.
    knobRect.setAnchor({0.5f, 0.5f});
    // Zero now means the middle of the base. The {120, 120} given at creation was counted from the
    // corner and would put the knob off centre under the new anchor.
    knobRect.setAnchoredPosition({0.0f, 0.0f});
    base.addComponent<engine::OnScreenStick>().knob = &knobRect;
    UIBuilder{ui.scene}.FromBottom(base);  // at the bottom of a tall phone too
    UIBuilder{ui.scene}.Side(base, {0.0f, 1.0f}, {150.0f, -150.0f});  // landscape: the bottom-left corner
}

// Filled by position in the calls to Canvas, so changing the order of the fields changes what
// every scene shows. The pendulum and paint scenes leave fail empty.
struct CanvasText {
    std::string title;
    std::string hint;
    std::string win;
    std::string fail;
    std::string goal;  // the goal card's line at the start
};

// The playground in the order its grid shows: each scene's Next opens the one after it.
constexpr std::array<const char*, 5> kPlaygroundOrder{kBallScene, kJumperScene, kBoatsScene, kPendulumScene, kPaintScene};

// Compares by content and returns the entry after the match: the boats scene at index 2 gives the
// pendulum at 3. The bound i + 1 keeps the read inside the array, so the last scene, like a name
// not in the list, gives an empty string.
std::string NextScene(const std::string& scene) {
    for (std::size_t i = 0; i + 1 < kPlaygroundOrder.size(); ++i) {
        if (scene == kPlaygroundOrder[i]) return kPlaygroundOrder[i + 1];
    }
    return {};
}

// The screen canvas: the title card before play, the timer during play, the
// shared goal card and end panel, the pause corner.
Object& Canvas(Scene& scene, const CanvasText& text, bool stick, float goalY = 300.0f) {
    // Returns the root so that a builder can add elements of its own, such as the gate count or
    // the Release button. Those hang beside the panels made here, not inside them.
    Ui ui{scene};
    Object& root = scene.createObject("Canvas");
    UIBuilder{scene}.ScreenCanvas(root);
    auto& canvas = root.addComponent<UICanvas>();

    engine::CanvasGroup& menu = ui.Panel("Menu", root);
    // Left of the corner's pause button; on a landscape screen in the top-left corner.
    UIBuilder side{scene};
    // The first centre is for portrait; the anchor and offset given to Side are for landscape.
    // Card, title and hint are siblings, so their spacing is kept by hand: the title is 30 above
    // the card's centre and the hint 40 below it in both, 90 and 160 around 120, then 75 and 145
    // around 105.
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
    // The digits are not a child of their card, so they need the same anchor and offset, or the
    // two would part on a landscape screen.
    side.Side(canvas.Timer->object(), {0.5f, 0.0f}, {0.0f, 45.0f});
    canvas.Game = &game;
    // The ball, jumper and boats are steered with the stick; the pendulum and paint scenes are
    // played by dragging in the scene itself and go without.
    if (stick) Stick(ui, root);

    // Depends on the scene carrying the name it was registered under. In the last scene this is
    // empty, and the end panel then gets both an empty label and an empty target for its Next
    // button.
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
    // Each cloud gets its own place and pace, so they don't move in step. For i = 1 the offset is
    // {-2, 10, 13}, the drift 0.35 along x and the bobbing speed 1.1.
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
    // Both are already in place, the lamp 3.0 - 1.4 = 1.6 above the post's centre, and that gap is
    // the offset to keep.
    follow.Target = &lamp;
    follow.UseOffset = true;
    Object& bird = scene.createObject("Bird");
    // The bird has no mesh: it is a point in space for the chirps to come from.
    bird.transform().setPosition(around + glm::vec3(3.0f, 5.0f, 8.0f));
    bird.addComponent<engine::AudioSource>();
    // One chirp rises and the other falls, so repeats don't sound alike. The audio source is added
    // to the same object first.
    bird.addComponent<RandomAudio>().Sources = {Tone("Chirp1", 1800.0f, 2400.0f, 0.12f), Tone("Chirp2", 2200.0f, 1600.0f, 0.1f)};
    bird.addComponent<engine::Animator>();
    bird.addComponent<AnimatorState>().State = "Idle";
}

// Decorations are optional: a course without such a piece goes without clouds, lamp and bird. If
// there are several, the first one counts. At is the middle of the clouds and the bird, Lamp the
// foot of the lamp post.
void PlaceDecorations(Scene& scene, const Course& course) {
    if (const Course::Piece* d = course.First("decorations")) Decorations(scene, d->At, d->Lamp);
}

// The scene's course file, or the error screen in its place when it does not validate.
std::optional<Course> LoadCourse(Scene& scene, const std::string& kind) {
    // On success the course is moved out to the caller. On failure every error goes both to the
    // log and onto the error screen, and the empty result tells the builder to add nothing more.
    // The same string names the scene, picks the file and is the kind the file is checked against.
    Course::Result loaded = Course::Load(Course::FileFor(kind), kind);
    if (loaded.Level) return std::move(loaded.Level);
    for (const std::string& e : loaded.Errors) engine::logError("[course] " + e);
    UIFileErrorScreen& screen = UIFileErrorScreen::Build(scene, "This course can't be played", kind, loaded.Errors);
    screen.Section = "course";
    screen.File = kind + ".json";
    return std::nullopt;
}

}  // namespace

// ------------------------------------------------------------ ball

void BuildBallScene(Scene& scene) {
    const std::optional<Course> course = LoadCourse(scene, kBallScene);
    if (!course) return;
    Common(scene);
    const Palette& c = Colors();
    // The stairs, forward (+z) and right (+x) hops climbing one step each, to
    // a terrace where the way forks past walls; the gold goal on top.
    const CourseBuilder::Placed placed = CourseBuilder::Place(scene, *course);

    Object& ballObject = scene.createObject("Ball");
    ballObject.setLayer(engine::Layers::IgnoreRaycast);  // the wall test must not meet the ball itself
    ballObject.transform().setPosition(course->Start);
    // Half of the model's 0.8 scale, so the collider and the visible ball have the same surface.
    // Change both together; the jumper has the same radius with a differently shaped model.
    ballObject.addComponent<engine::SphereCollider>().setRadius(0.4f);
    auto& body = ballObject.addComponent<engine::Rigidbody>();
    // Physics must not roll the body, because its children would turn with it: the dust point at y
    // -0.35 has to stay just above the underside.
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

    // The camera stands equally far back on x and z, so hops along +x and +z both lead away from
    // it, one up to the right and one up to the left. That is why the hint asks for diagonal
    // pushes.
    engine::CameraTargetGroup& group = Camera(scene, {-6.0f, 7.0f, -6.0f});
    group.addMember(ballObject, 1.0f, 3.5f);

    auto& ball = ballObject.addComponent<Ball>();
    ball.Model = &model;
    ball.FX = &dust;

    auto& level = scene.createObject("Level").addComponent<PhysicsLevel>();
    level.Player = &ballObject;
    // The level needs both ends of the run: the ball made here and the goal that CourseBuilder
    // found while placing the course.
    level.Goal = placed.goal;
    // Star limits in seconds, as this scene is timed: 12 for three stars and 20 for two.
    level.ThreeStars = 12.0f;
    level.TwoStars = 20.0f;
    Canvas(scene, {"HOPPING BALL", "Push the stick diagonally to hop up the stairs", "TOP REACHED!", "FELL OFF",
                   "Hop up to the gold block: which way past the walls?"},
           true);
    PlaceDecorations(scene, *course);
}

// ------------------------------------------------------------ jumper

void BuildJumperScene(Scene& scene) {
    const std::optional<Course> course = LoadCourse(scene, kJumperScene);
    if (!course) return;
    Common(scene);
    const Palette& c = Colors();
    // The path runs along +z past coins, a door its switch opens, a pad, lifts
    // and movers to the finish; the course file places them.
    CourseBuilder::Place(scene, *course);

    // The jumper.
    Object& player = scene.createObject("Jumper");
    player.transform().setPosition(course->Start);
    player.addComponent<engine::SphereCollider>().setRadius(0.4f);
    auto& body = player.addComponent<engine::Rigidbody>();
    body.setFreezeRotation(true);
    auto& bounce = player.addComponent<engine::AudioSource>();
    bounce.setClip(Tone("Bounce", 320.0f, 520.0f, 0.12f));
    // Container holds the Model and the nose side by side. Turning the Container turns both, while
    // scaling the Model changes the body and leaves the nose its shape.
    Object& container = scene.createObject("Container", &player);
    Object& model = scene.createObject("Model", &container);
    // Multiplies with the scale of the Shape below it: 0.5 x 1.3 = 0.65 wide and 0.9 x 0.95 =
    // 0.855 high.
    model.transform().setLocalScale({0.5f, 0.9f, 0.5f});
    Mesh(scene, &model, "Shape", MeshKind::Sphere, {0, 0, 0}, {1.3f, 0.95f, 1.3f}, c.blue);
    Mesh(scene, &container, "Nose", MeshKind::Sphere, {0, 0.05f, 0.35f}, glm::vec3(0.18f), c.white);
    // The camera frames this point instead of the jumper. It is not a child of the jumper, so a
    // bounce does not carry it along by itself; Jumper gets it as its Target.
    Object& target = scene.createObject("CameraPoint");
    target.transform().setPosition({course->Start.x, course->Start.y - 1.0f, course->Start.z});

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

    // No Player or Goal is set here, unlike in the ball and boats scenes. The star limits are
    // seconds again.
    auto& level = scene.createObject("Level").addComponent<PhysicsLevel>();
    level.ThreeStars = 9.0f;
    level.TwoStars = 15.0f;
    Canvas(scene, {"JUMPER", "Steer with the stick to the finish", "FINISHED!", "FELL OFF",
                   "Step on the red switch to open the door, then bounce on the pink pad over the gap"},
           true, 880.0f);
    PlaceDecorations(scene, *course);
}

// ------------------------------------------------------------ boats

void BuildBoatsScene(Scene& scene) {
    const std::optional<Course> course = LoadCourse(scene, kBoatsScene);
    if (!course) return;
    Common(scene);
    const Palette& c = Colors();
    // The lake with its walls, the river running down into it, the quay and
    // its button that starts the ship, the dock across the lake.
    // The steerable boat drifts down the river; it is the first of the floating things.
    Object& boat = scene.createObject("Boat");
    const CourseBuilder::Placed placed = CourseBuilder::Place(scene, *course);
    // A piece is found by its kind in the course, then its object by its name among those placed.
    // The results are used directly, so a boats course must have a named lake, dock and river, and
    // the river's object must carry a spline.
    Object& lake = *placed[course->First("lake")->Name];
    Object& dock = *placed[course->First("dock")->Name];
    auto& river = *placed[course->First("river")->Name]->getComponent<engine::Spline>();
    boat.setTag("Player");
    // The start is taken from the placed river and not from course->Start, so the boat follows the
    // river if the file moves it. 0.04 is a little way in from the spline's beginning, and the
    // hull sits 0.2 below that point.
    boat.transform().setPosition(river.evaluate(0.04f).position + glm::vec3(0.0f, -0.2f, 0.0f));
    // The same size as the Hull mesh below, so the boat touches things where it seems to. Keep the
    // two equal.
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

    engine::CameraTargetGroup& group = Camera(scene, {0.0f, 12.0f, -10.0f});
    // The group holds the lake, not the boat, so the view stays on the water while the boat
    // crosses it.
    group.addMember(lake, 1.0f, 10.0f);
    auto& level = scene.createObject("Level").addComponent<PhysicsLevel>();
    level.Player = &boat;
    level.Goal = &dock;
    level.ThreeStars = 20.0f;
    level.TwoStars = 35.0f;
    Object& canvas = Canvas(scene, {"BOATS", "The river carries the boat; steer with the stick", "DOCKED!", "LOST AT SEA",
                                    "Steer through both gates, then to the gold dock"},
                            true);
    // Gates on the way across the lake: the dock counts once all are passed.
    auto& gates = scene.createObject("Gates").addComponent<BoatGates>();
    gates.Boat = &boat;
    gates.Level = &level;
    gates.Passed = c.green;
    // Gates are collected in the order of the file. The course is walked here because BoatGates
    // needs the object of every gate, while First would give just one piece.
    for (const Course::Piece& p : course->Pieces) {
        if (p.Kind == "gate") gates.Gates.emplace_back(&CourseBuilder::Gate(scene, p));
    }
    UIBuilder ui{scene};
    // Hangs from the canvas root and not from the Game panel, so it does not fade or hide with
    // that panel. Card and label are siblings again and get the same landscape place.
    engine::Image& gatesCard = ui.Box("GatesCard", canvas, {360.0f, 230.0f}, {420.0f, 56.0f}, kCard);
    gatesCard.setSprite("round");
    gates.Label = &ui.Label("Gates", canvas, "", 28.0f, {360.0f, 230.0f}, {410.0f, 44.0f}, kInk);
    ui.Side(gatesCard.object(), {0.5f, 1.0f}, {0.0f, -45.0f});  // landscape: at the bottom, clear of the title card
    ui.Side(gates.Label->object(), {0.5f, 1.0f}, {0.0f, -45.0f});
    PlaceDecorations(scene, *course);
}

// ------------------------------------------------------------ pendulum

void BuildPendulumScene(Scene& scene) {
    const std::optional<Course> course = LoadCourse(scene, kPendulumScene);
    if (!course) return;
    Common(scene);
    // The swing's frame in front; the others hang from a frame of their own
    // behind it, so no rope or bob ever meets another. The basket stands
    // under the beam's end.
    const CourseBuilder::Placed placed = CourseBuilder::Place(scene, *course);
    // Stays null until a pendulum with a rail turns up; that one is the swing the player moves.
    // The course should have exactly one, since a later one would replace it here.
    Pendulum* swing = nullptr;
    for (const Course::Piece& p : course->Pieces) {
        if (p.Kind != "pendulum") continue;
        Pendulum& pendulum = CourseBuilder::HangPendulum(scene, p);
        if (p.HasRail) swing = &pendulum;
    }
    Object& basket = *placed[course->First("basket")->Name];

    Object& focus = scene.createObject("Focus");
    // A fixed point instead of a moving bob, so the view keeps still while everything swings. The
    // true passed to Camera lets such a still scene fill a landscape screen.
    focus.transform().setPosition({0.0f, 2.4f, 0.0f});
    engine::CameraTargetGroup& group = Camera(scene, {0.0f, 1.5f, -10.0f}, 40.0f, true);
    group.addMember(focus, 1.0f, 5.8f);
    auto& level = scene.createObject("Level").addComponent<PhysicsLevel>();
    level.StartOnTouch = true;
    // Must agree with PhysicsProgress::Badge, which reads this scene's record as moves. The star
    // limits are then tries, not seconds: one for three stars, three for two.
    level.Measure = SceneRecord::Measure::Moves;
    level.ThreeStars = 1.0f;
    level.TwoStars = 3.0f;
    Object& canvas = Canvas(scene, {"PENDULUMS", "Drag the pink pivot to swing the red one", "IN THE BASKET!", "",
                                    "Swing the red ball, then Release it into the basket"},
                            false);
    UIBuilder ui{scene};
    auto& shot = scene.createObject("Shot").addComponent<PendulumShot>();
    // The pointer found in the loop above, which is why the pendulums are hung before the shot is
    // set up.
    shot.Swing = swing;
    shot.Basket = &basket;
    shot.Level = &level;
    shot.Release = &ui.MakeButton("Release", canvas, "Release", {360.0f, 1160.0f}, {320.0f, 110.0f}, kOrangeButton);
    ui.FromBottom(shot.Release->object());                              // at the bottom of a tall phone too
    ui.Side(shot.Release->object(), {1.0f, 1.0f}, {-200.0f, -90.0f});  // landscape: the bottom-right corner
    PlaceDecorations(scene, *course);
}

// ------------------------------------------------------------ paint

void BuildPaintScene(Scene& scene) {
    const std::optional<Course> course = LoadCourse(scene, kPaintScene);
    if (!course) return;
    Common(scene);
    const Palette& c = Colors();
    CourseBuilder::Place(scene, *course);

    auto& resources = scene.engine().resources();
    // Both paint templates are added together, so testing for one of them covers the other.
    if (!resources.contains("Paint/Decal")) {
        // The lambda runs later, when this builder has long returned. It therefore captures
        // nothing, builds into the scene it is handed and asks for the palette again.
        resources.addTemplate("Paint/Decal", [](Scene& s) -> Object& {
            Object& decal = s.createObject("Decal");
            // Paint already on a surface must not stop the rays that look for the surface, or new
            // paint would land on old decals.
            decal.setLayer(engine::Layers::IgnoreRaycast);
            // A flat disc facing the decal's back, a hair off the surface.
            Object& disc = Mesh(s, &decal, "Disc", MeshKind::Cylinder, {0.0f, 0.0f, -0.02f}, {0.5f, 0.02f, 0.5f},
                                Colors().pink).object();
            // A cylinder stands along y. A quarter turn about x lays its axis along the decal's z,
            // so the flat face lies against the surface.
            disc.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
            disc.setLayer(engine::Layers::IgnoreRaycast);
            return decal;
        });
        resources.addTemplate("Paint/Ball", [](Scene& s) -> Object& {
            Object& ball = s.createObject("PaintBall");
            ball.setLayer(engine::Layers::IgnoreRaycast);
            // Half of the 0.36 scale of the Shape, so the ball hits where it is seen to hit.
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
    // Loading has to come after the templates are added above. The same holds for the ball the
    // thrower gets.
    painter.PaintPrefab = resources.load<engine::ObjectTemplate>("Paint/Decal");

    Object& thrower = scene.createObject("Thrower");
    thrower.transform().setPosition({0.0f, 1.0f, -2.5f});
    Mesh(scene, &thrower, "Hand", MeshKind::Sphere, {0, 0, 0}, glm::vec3(0.3f), c.pink).object().setLayer(
        engine::Layers::IgnoreRaycast);
    Object& preview = scene.createObject("Trajectory");
    auto& line = preview.addComponent<engine::LineRenderer>();
    line.setWidth(0.06f);
    line.setColor({0.95f, 0.4f, 0.6f, 1.0f});
    // Waits at y -5, out of sight below the play area, until there is a trajectory whose end it
    // can mark.
    Object& end = Mesh(scene, nullptr, "TrajectoryEnd", MeshKind::Cylinder, {0.0f, -5.0f, 0.0f}, {0.4f, 0.03f, 0.4f},
                       c.dark).object();
    // Keeps the marker out of raycasts, so it can't get in the way of the aim it shows.
    end.setLayer(engine::Layers::IgnoreRaycast);
    auto& trajectory = preview.addComponent<BallisticTrajectoryRenderer>();
    trajectory.line = &line;
    trajectory.End = &end;
    trajectory.maxCurveLength = 14.0f;
    auto& throws = thrower.addComponent<PaintThrower>();
    throws.Trajectory = &trajectory;
    throws.BallPrefab = resources.load<engine::ObjectTemplate>("Paint/Ball");

    // Three paints to choose from; the target on the floor wants one of them.
    painter.Paints = {c.pink, c.blue, c.gold};
    // Refers into the course, which lives until the builder returns; the values needed for play
    // are copied into the coverage below. A paint course must have a target piece.
    const Course::Piece& target = *course->First("target");

    Object& focus = scene.createObject("Focus");
    focus.transform().setPosition({0.0f, 0.5f, 3.0f});
    engine::CameraTargetGroup& group = Camera(scene, {0.0f, 7.0f, -9.0f});
    group.addMember(focus, 1.0f, 5.5f);
    auto& level = scene.createObject("Level").addComponent<PhysicsLevel>();
    level.StartOnTouch = true;
    level.Measure = SceneRecord::Measure::Moves;
    level.ThreeStars = 6.0f;
    level.TwoStars = 9.0f;
    // The goal text takes the paint's name from the course file: a target whose look is "gold"
    // reads "Pick gold, then throw until the gold square is covered". The words thus follow the
    // file when the target changes.
    Object& canvas = Canvas(scene, {"PAINT", "Drag to aim, let go to throw", "PAINTED!", "",
                                    "Pick " + target.Look + ", then throw until the " + target.Look + " square is covered"},
                            false);
    UIBuilder ui{scene};
    auto& coverage = scene.createObject("Coverage").addComponent<PaintCoverage>();
    // The target's rectangle seen from above, so the second coordinate is world z. A target at x
    // 0, z 4 with size 3 by 2 gives Min {-1.5, 3} and Max {1.5, 5}.
    coverage.Min = {target.At.x - target.Size.x * 0.5f, target.At.z - target.Size.z * 0.5f};
    coverage.Max = {target.At.x + target.Size.x * 0.5f, target.At.z + target.Size.z * 0.5f};
    const MaterialPtr wanted = PhysicsPalette::Look(target.Look);
    // Turns the target's material into an index among the paints; blue gives 1. The test compares
    // pointers and not colours, so it relies on the palette handing out one shared material per
    // name. With no match, Paint keeps the value it had.
    for (std::size_t i = 0; i < painter.Paints.size(); ++i) {
        if (painter.Paints[i] == wanted) coverage.Paint = int(i);
    }
    coverage.Share = target.Share;
    coverage.Thrower = &throws;
    coverage.Level = &level;
    // Kept above the bottom edge on a tall phone; landscape: the share at the
    // bottom, the paints down the right side.
    engine::Image& cover = ui.Box("CoverCard", canvas, {360.0f, 1060.0f}, {600.0f, 56.0f}, kCard);
    cover.setSprite("round");
    Object& coverCard = cover.object();
    coverage.Label = &ui.Label("Cover", canvas, "", 28.0f, {360.0f, 1060.0f}, {590.0f, 44.0f}, kInk);
    // Card and label go through the same steps, so they stay on top of each other on every screen
    // shape.
    for (Object* o : {&coverCard, &coverage.Label->object()}) {
        ui.FromBottom(*o);
        ui.Side(*o, {0.5f, 1.0f}, {0.0f, -45.0f});
    }
    // In the same order as painter.Paints, because button i is stored at index i and stands for
    // paint i. Adding or moving a paint means changing both lists and the count in the loop below.
    const struct {
        const char* name;
        Color color;
    } paints[] = {{"PaintPink", c.pink->color()}, {"PaintBlue", c.blue->color()}, {"PaintGold", c.gold->color()}};
    for (int i = 0; i < 3; ++i) {
        // In portrait the centres are at x 200, 360 and 520, leaving 40 between buttons 120 wide.
        // In landscape the same step of 160 runs down the right side, from 160 above the middle to
        // 160 below it.
        engine::Button& b = ui.MakeButton(paints[i].name, canvas, "", {200.0f + 160.0f * float(i), 1170.0f}, {120.0f, 120.0f},
                                          paints[i].color);
        b.getComponent<engine::Image>()->setSprite("circle");
        ui.FromBottom(b.object());
        ui.Side(b.object(), {1.0f, 0.5f}, {-100.0f, -160.0f + 160.0f * float(i)});
        coverage.PaintButtons.emplace_back(&b);
    }
    PlaceDecorations(scene, *course);
}

void RegisterPhysicsSounds() {
    using engine::Synthesizer;
    // Pitches are note numbers that noteHz turns into hertz; start and length are seconds. The
    // decay is half the length, so a tone of 0.16 spends 0.08 on it.
    auto tone = [](float start, float note, float volume, float length, float endNote = 0.0f) {
        Synthesizer::Tone t;
        t.start = start;
        t.frequency = Synthesizer::noteHz(note);
        // An endNote of 0 means no slide and is passed on as 0. Sent through noteHz it would come
        // out as a pitch to slide to.
        t.endFrequency = endNote > 0.0f ? Synthesizer::noteHz(endNote) : 0.0f;
        t.volume = volume;
        t.overtone = 0.2f;
        t.attack = 0.004f;
        t.decay = length * 0.5f;
        t.duration = length;
        t.release = 0.04f;
        return t;
    };
    // Noise has no pitch; the lowpass sets its character instead. Thud at 600 sounds dull,
    // RopeRelease at 6000 sharp.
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
    // The second, higher note starts at 0.07 while the first still sounds until 0.1, so the two
    // run into each other without a gap.
    GameSound::Register("Coin", {tone(0.0f, 88, 0.16f, 0.1f), tone(0.07f, 95, 0.16f, 0.25f)});
    GameSound::Register("Pad", {tone(0.0f, 55, 0.22f, 0.3f, 79)});
    GameSound::Register("Switch", {tone(0.0f, 84, 0.16f, 0.05f), tone(0.06f, 79, 0.16f, 0.08f)});
    GameSound::Register("Lift", {tone(0.0f, 43, 0.2f, 0.6f, 50)});
    GameSound::Register("Splash", {noise(0.0f, 0.22f, 0.45f, 2500.0f), tone(0.0f, 67, 0.08f, 0.2f, 55)});
    GameSound::Register("Gate", {tone(0.0f, 79, 0.16f, 0.12f), tone(0.08f, 86, 0.16f, 0.3f)});
    GameSound::Register("RopeRelease", {noise(0.0f, 0.16f, 0.06f, 6000.0f), tone(0.0f, 76, 0.16f, 0.2f, 88)});
    // Three layers spread over time: the rustle at once, then two rising notes at 0.05 and 0.15.
    // The last one lasts until 0.55.
    GameSound::Register("BasketIn", {noise(0.0f, 0.16f, 0.12f, 1500.0f), tone(0.05f, 79, 0.16f, 0.3f), tone(0.15f, 84, 0.16f, 0.4f)});
    GameSound::Register("Thud", {tone(0.0f, 40, 0.26f, 0.2f, 33), noise(0.0f, 0.1f, 0.12f, 600.0f)});
    GameSound::Register("Throw", {noise(0.0f, 0.12f, 0.18f, 3000.0f), tone(0.0f, 60, 0.1f, 0.18f, 72)});
    GameSound::Register("PaintHit", {noise(0.0f, 0.22f, 0.2f, 1800.0f), tone(0.0f, 52, 0.12f, 0.12f, 45)});
}

// The builders are only stored here and run when their scene is opened. A new scene also needs a
// place in kPlaygroundOrder to be reached by Next, and, if it counts moves, an entry in
// PhysicsProgress::Badge. The order of these calls does not set the order of play.
void RegisterPhysicsScenes(engine::Engine& engine) {
    RegisterPhysicsSounds();
    engine.registerScene(kBallScene, BuildBallScene);
    engine.registerScene(kJumperScene, BuildJumperScene);
    engine.registerScene(kBoatsScene, BuildBoatsScene);
    engine.registerScene(kPendulumScene, BuildPendulumScene);
    engine.registerScene(kPaintScene, BuildPaintScene);
}
