#include "minipuzzles/MiniPuzzleScenes.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/GameSound.h"
#include "engine/audio/Synthesizer.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Resources.h"
#include "engine/input/Selector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minipuzzles/Cylinder.h"
#include "minipuzzles/CylinderCheck.h"
#include "minipuzzles/CylinderSide.h"
#include "minipuzzles/LockGame.h"
#include "minipuzzles/Tower.h"
#include "minipuzzles/TowerGoals.h"
#include "minipuzzles/TowerLayout.h"
#include "minipuzzles/Unit.h"
#include "ui/CameraFit.h"
#include "ui/GlobalShaderParams.h"
#include "ui/SetLayerRecursive.h"
#include "ui/UIBillboard.h"
#include "ui/UIBuilder.h"
#include "ui/UICanvas.h"
#include "ui/UIEndPanel.h"
#include "ui/UIFileErrorScreen.h"
#include "ui/UIPauseMenu.h"
#include "ui/UIWorldSpaceOverlay.h"

namespace {

using engine::Color;
using engine::MeshKind;
using engine::Object;
using engine::Scene;

using uicolors::kCard;
using uicolors::kGreenButton;
using uicolors::kGreyButton;
using uicolors::kInk;
constexpr Color kPraise{1.0f, 0.85f, 0.2f, 1.0f};

std::shared_ptr<engine::Material> Mat(const char* name, Color color) {
    return std::make_shared<engine::Material>(name, color);
}

engine::MeshRenderer& Mesh(Scene& scene, Object* parent, const std::string& name, MeshKind kind, glm::vec3 position,
                           glm::vec3 scale, std::shared_ptr<engine::Material> material) {
    return engine::MeshRenderer::create(scene, parent, name, kind, position, scale, std::move(material));
}

// A drawn shape for an image: "round" corners or a "circle".
engine::Image& Shaped(engine::Image& image, const char* sprite) {
    image.setSprite(sprite);
    return image;
}

// The screen canvas both puzzles share: a title card, a hint, and the praise
// pop-up (the crop scene's, through UICanvas).
Object& ScreenCanvas(Scene& scene, const std::string& title, const std::string& hint) {
    UIBuilder ui(scene);
    Object& root = scene.createObject("Canvas");
    ui.ScreenCanvas(root);
    auto& canvas = root.addComponent<UICanvas>();
    // Left of the pause menu's corner button; on a landscape screen in the top-left corner.
    ui.Side(Shaped(ui.Box("Card", root, {318.0f, 110.0f}, {556.0f, 150.0f}, kCard), "round").object(), {0.0f, 0.0f}, {300.0f, 95.0f});
    ui.Side(ui.Label("Title", root, title, 48.0f, {318.0f, 80.0f}, {530.0f, 60.0f}, kInk).object(), {0.0f, 0.0f}, {300.0f, 65.0f});
    ui.Side(ui.Label("Hint", root, hint, 24.0f, {318.0f, 145.0f}, {540.0f, 36.0f}, kInk).object(), {0.0f, 0.0f}, {300.0f, 130.0f});
    engine::CanvasGroup& amazing = ui.Panel("Amazing", root);
    ui.Label("Praise", amazing.object(), "Amazing!", 72.0f, {360.0f, 560.0f}, {680.0f, 100.0f}, kPraise).setShadow(true);
    canvas.Amazing = &amazing;
    return root;
}

Object& MainCamera(Scene& scene, glm::vec3 position, glm::vec3 lookAt, float fieldOfView) {
    Object& o = scene.createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition(position);
    o.transform().lookAt(lookAt);
    o.addComponent<engine::Camera>().setFieldOfView(fieldOfView);
    return o;
}

// ------------------------------------------------------------ towers

// The paints a colour tower may carry.
engine::Color PaintColor(const std::string& name) {
    if (name == "Red") return {1, 0, 0, 1};
    if (name == "Yellow") return {1, 1, 0, 1};
    if (name == "Blue") return {0, 0, 1, 1};
    if (name == "White") return {1, 1, 1, 1};
    return {0, 0, 0, 1};  // Black: the layout's check names no other
}

// The target's panel: goal swatch, closeness bar, mix swatch and percentage,
// standing over the tower, turned to the camera and drawn over the scene.
void TowerPanel(Scene& scene, Object& tower, Tower& t) {
    UIBuilder ui(scene);
    Object& panel = scene.createObject("Panel", &tower);
    panel.setLayer(engine::Layers::UI);
    // In front of its tower on the table, so from the camera it stands under the tower, not on it.
    panel.transform().setLocalPosition({0.0f, -0.3f, -1.5f});
    panel.transform().setLocalScale(glm::vec3(0.012f));
    panel.addComponent<engine::Canvas>().setRenderMode(engine::Canvas::RenderMode::WorldSpace);
    panel.addComponent<engine::RectTransform>().setSizeDelta({220.0f, 130.0f});
    auto& group = panel.addComponent<engine::CanvasGroup>();
    panel.addComponent<UIBillboard>();
    panel.addComponent<UIWorldSpaceOverlay>();
    panel.addComponent<SetLayerRecursive>();
    // Large enough to read on a small phone: the words stay over 14 px at 360 x 640.
    Shaped(ui.Box("Back", panel, {110.0f, 65.0f}, {220.0f, 130.0f}, kCard), "round");
    t.TargetColor = &Shaped(ui.Box("Goal", panel, {34.0f, 42.0f}, {46.0f, 46.0f}, {1, 1, 1, 1}), "circle");
    ui.Label("GoalLabel", panel, "goal", 30.0f, {34.0f, 88.0f}, {64.0f, 32.0f}, kInk);
    t.Progress = &ui.Label("Progress", panel, "0%", 40.0f, {110.0f, 46.0f}, {96.0f, 50.0f}, kInk);
    t.ResultColor = &Shaped(ui.Box("Mix", panel, {186.0f, 42.0f}, {46.0f, 46.0f}, {1, 1, 1, 0}), "circle");
    ui.Label("MixLabel", panel, "mix", 30.0f, {186.0f, 88.0f}, {64.0f, 32.0f}, kInk);
    Shaped(ui.Box("Bar", panel, {110.0f, 116.0f}, {196.0f, 14.0f}, {0.8f, 0.78f, 0.72f, 1}), "round");
    engine::Image& fill = Shaped(ui.Box("Mask", panel, {110.0f, 116.0f}, {196.0f, 14.0f}, kGreenButton), "round");
    fill.setType(engine::Image::Type::Filled);
    fill.setFillMethod(engine::Image::FillMethod::Horizontal);
    t.Mask = &fill;
    t.Canvas = &group;
}

Tower& TowerAt(Scene& scene, Object& parent, const std::string& name, glm::vec3 at, bool player, Color color) {
    const float height = player ? 0.6f : 1.3f;
    const float width = player ? 0.62f : 0.9f;
    Object& o = scene.createObject(name, &parent);
    o.transform().setLocalPosition({at.x, height * 0.5f, at.z});
    o.transform().setLocalScale({width, height, width});
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.setMesh(MeshKind::Cylinder);
    r.setSharedMaterial(Mat("Tower", {1, 1, 1, 1}));
    o.addComponent<engine::BoxCollider>().setSize({1.0f, 1.0f, 1.0f});
    auto& t = o.addComponent<Tower>();
    t.Player = player;
    t.Color = color;
    return t;
}

}  // namespace

void RegisterMiniPuzzleAssets(engine::Resources& resources) {
    resources.addTemplate("Unit", [](Scene& scene) -> Object& {
        Object& root = scene.createObject("Unit");
        // The piece rides above the straight line between the towers' centres,
        // so it clears the towers it passes and lands on its target's top.
        Mesh(scene, &root, "Piece", MeshKind::Sphere, {0.0f, 0.75f, 0.0f}, glm::vec3(0.32f), Mat("Unit", {1, 1, 1, 1}));
        root.addComponent<Unit>();
        return root;
    });
}

void BuildTowersScene(Scene& scene) {
    const TowerLayout::Result loaded = TowerLayout::Load(TowerLayout::File());
    if (!loaded.Layout) {
        for (const std::string& e : loaded.Errors) engine::logError("[towers] " + e);
        UIFileErrorScreen& screen = UIFileErrorScreen::Build(scene, "These towers can't be played", kTowersScene, loaded.Errors);
        screen.Section = "layout";
        screen.File = "towers.json";
        return;
    }
    const TowerLayout& layout = *loaded.Layout;
    RegisterMiniPuzzleAssets(scene.engine().resources());
    scene.createObject("Selector").addComponent<engine::Selector>().layers = engine::kAllLayers;
    MainCamera(scene, {0.2f, 15.0f, -3.6f}, {0.2f, 0.4f, -0.1f}, 50.0f).addComponent<CameraFit>();  // a tall phone keeps the rows' width
    Mesh(scene, nullptr, "Table", MeshKind::Plane, {0.0f, 0.0f, 0.0f}, {8.4f, 1.0f, 10.0f}, Mat("Table", {0.86f, 0.8f, 0.68f, 1}));

    Object& root = scene.createObject("Towers");
    auto& goals = root.addComponent<TowerGoals>();
    // The goals are dealt over the paints the colour towers carry, in the order they first appear.
    std::vector<Color> sourceColors;
    for (const TowerLayout::Source& s : layout.Sources) {
        const Color c = PaintColor(s.Color);
        if (std::find(sourceColors.begin(), sourceColors.end(), c) == sourceColors.end()) sourceColors.push_back(c);
    }
    const auto& dealt = TowerGoals::CurrentGoals(scene.engine().random(), sourceColors, int(layout.Targets.size()));
    for (std::size_t row = 0; row < layout.Targets.size(); ++row) {
        const TowerLayout::Target& t = layout.Targets[row];
        Tower& target = TowerAt(scene, root, t.Name, t.At, false, dealt[row].color);
        TowerPanel(scene, target.object(), target);
        goals.Targets.emplace_back(&target);
        for (const TowerLayout::Source& s : layout.Sources) {
            if (s.Feeds != t.Name) continue;
            Tower& source = TowerAt(scene, root, s.Name, s.At, true, PaintColor(s.Color));
            source.Target = &target;
            goals.Sources.emplace_back(&source);
        }
    }

    UIBuilder ui(scene);
    Object& canvas = ScreenCanvas(scene, "MIX THE COLOURS", "Tap a colour: it flies to the tower of its row");
    goals.Reset = &ui.MakeButton("Reset", canvas, "Reset", {190.0f, 1180.0f}, {260.0f, 96.0f}, kGreyButton);
    goals.Undo = &ui.MakeButton("Undo", canvas, "Undo", {530.0f, 1180.0f}, {260.0f, 96.0f}, kGreyButton);
    // At the bottom edge on a tall phone too; landscape: down the right side.
    for (engine::Button* b : {goals.Reset.get(), goals.Undo.get()}) ui.FromBottom(b->object());
    ui.Side(goals.Reset->object(), {1.0f, 1.0f}, {-160.0f, -200.0f});
    ui.Side(goals.Undo->object(), {1.0f, 1.0f}, {-160.0f, -80.0f});
    UIEndPanel::Add(scene, {.Goal = "Mix each tower's goal colour in as few taps as you can",
                            .GoalY = 250.0f,  // between the title card and the board
                            .GoalBeside = true,  // landscape: the board fills the height
                            .WonTitle = "ALL MIXED!",
                            .NextLabel = "Next"});
    UIPauseMenu::Add(scene);
}

// ------------------------------------------------------------ lock

namespace {

constexpr int kFaces = 6;
constexpr float kFaceAngle = 360.0f / float(kFaces);
constexpr float kApothem = 0.62f;  // centre of a dial to the middle of a face

struct FaceLook {
    const char* label;
    Color color;
    const char* sprite;
};
constexpr std::array<FaceLook, kFaces> kFaceLooks{{
    {"SUN", {0.96f, 0.72f, 0.12f, 1}, "circle"},
    {"MOON", {0.45f, 0.6f, 0.9f, 1}, "circle"},
    {"STAR", {0.93f, 0.45f, 0.2f, 1}, "round"},
    {"LEAF", {0.3f, 0.66f, 0.3f, 1}, "round"},
    {"DROP", {0.2f, 0.5f, 0.85f, 1}, "circle"},
    {"BELL", {0.85f, 0.28f, 0.3f, 1}, "round"},
}};

// One face: a plate at its angle round the dial's axis (x), with a small
// world-space canvas on its outside carrying the icon and the label.
void Face(Scene& scene, Object& dial, int index, const std::shared_ptr<engine::Material>& plate) {
    UIBuilder ui(scene);
    Object& face = scene.createObject("Face" + std::to_string(index), &dial);
    face.transform().setLocalEulerAngles({kFaceAngle * float(index), 0.0f, 0.0f});
    Mesh(scene, &face, "Plate", MeshKind::Box, {0.0f, 0.0f, -kApothem}, {0.94f, 0.7f, 0.06f}, plate);
    Object& canvasObject = scene.createObject("Canvas", &face);
    canvasObject.transform().setLocalPosition({0.0f, 0.0f, -kApothem - 0.035f});
    canvasObject.transform().setLocalScale(glm::vec3(0.01f));
    canvasObject.addComponent<engine::Canvas>().setRenderMode(engine::Canvas::RenderMode::WorldSpace);
    canvasObject.addComponent<engine::RectTransform>().setSizeDelta({90.0f, 70.0f});
    const FaceLook& look = kFaceLooks[std::size_t(index)];
    // As large as the face allows: the words must read on a small phone.
    Shaped(ui.Box("Icon", canvasObject, {45.0f, 20.0f}, {32.0f, 32.0f}, look.color), look.sprite);
    ui.Label("Label", canvasObject, look.label, 30.0f, {45.0f, 52.0f}, {92.0f, 34.0f}, kInk);
    face.addComponent<CylinderSide>();
}

Cylinder& Dial(Scene& scene, Object& lock, int index, int startFace, const std::shared_ptr<engine::Material>& plate,
               const std::shared_ptr<engine::Material>& core) {
    Object& o = scene.createObject("Dial" + std::to_string(index), &lock);
    o.transform().setLocalPosition({float(index - 4), 0.0f, 0.0f});
    // Face k is turned +k steps round the axis; turning the dial back by as
    // many steps brings it to the front.
    o.transform().setLocalEulerAngles({-kFaceAngle * float(startFace), 0.0f, 0.0f});
    o.addComponent<engine::BoxCollider>().setSize({0.96f, 1.3f, 1.3f});
    Mesh(scene, &o, "Core", MeshKind::Cylinder, {0, 0, 0}, {1.15f, 0.9f, 1.15f}, core)
        .object()
        .transform()
        .setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    auto& dial = o.addComponent<Cylinder>();
    dial.Selected = startFace;
    dial.Sides = kFaces;
    dial.Angle = kFaceAngle;
    for (int k = 0; k < kFaces; ++k) {
        Face(scene, o, k, plate);
        dial.CylinderSides.emplace_back(o.transform().children().back()->object().getComponent<CylinderSide>());
    }
    return dial;
}

}  // namespace

void BuildLockScene(Scene& scene) {
    scene.createObject("Selector").addComponent<engine::Selector>().layers = engine::kAllLayers;
    // Landscape: the nine dials across the middle of the screen, not a strip.
    MainCamera(scene, {0.0f, 1.4f, -16.5f}, {0.0f, 0.5f, 0.0f}, 56.0f).addComponent<CameraFit>().LandscapeFieldOfView = 27.0f;
    auto iron = Mat("Iron", {0.42f, 0.44f, 0.48f, 1});
    auto steel = Mat("Steel", {0.7f, 0.72f, 0.76f, 1});
    Mesh(scene, nullptr, "Backplate", MeshKind::RoundedBox, {0.0f, 0.0f, 0.75f}, {9.6f, 1.7f, 0.3f}, iron);
    // The shackle: two posts and the bow over them.
    Object& shackle = scene.createObject("Shackle");
    Mesh(scene, &shackle, "PostLeft", MeshKind::Cylinder, {-2.6f, 1.7f, 0.75f}, {0.4f, 1.9f, 0.4f}, steel);
    Mesh(scene, &shackle, "PostRight", MeshKind::Cylinder, {2.6f, 1.7f, 0.75f}, {0.4f, 1.9f, 0.4f}, steel);
    Mesh(scene, &shackle, "Bow", MeshKind::Cylinder, {0.0f, 2.6f, 0.75f}, {0.4f, 5.6f, 0.4f}, steel)
        .object()
        .transform()
        .setLocalEulerAngles({0.0f, 0.0f, 90.0f});

    Object& lock = scene.createObject("Lock");
    auto& check = lock.addComponent<CylinderCheck>();
    const std::array<int, 9> start = LockGame::CurrentStart(scene.engine().random(), kFaces);
    auto outerPlate = Mat("Plate", {0.93f, 0.9f, 0.84f, 1});
    auto middlePlate = Mat("GoldPlate", {0.98f, 0.85f, 0.45f, 1});
    auto outerCore = Mat("Core", {0.55f, 0.4f, 0.26f, 1});
    auto middleCore = Mat("GoldCore", {0.78f, 0.58f, 0.2f, 1});
    for (int i = 0; i < 9; ++i) {
        const bool middle = i >= 3 && i <= 5;
        check.Cylinders.emplace_back(&Dial(scene, lock, i, start[std::size_t(i)], middle ? middlePlate : outerPlate,
                                           middle ? middleCore : outerCore));
    }

    // Night while the lock is shut; the light comes up when it opens.
    Object& night = scene.createObject("Night");
    auto& tint = night.addComponent<GlobalShaderParams>();
    ShaderParam moon;
    moon.dataType = ShaderParam::DataType::Color;
    moon.propertyName = "_GlobalTint";
    moon.colorValue = {0.55f, 0.62f, 1.0f, 0.7f};
    tint.shaderParams.push_back(moon);

    UIBuilder ui(scene);
    const auto name = [](int face) { return std::string(kFaceLooks[std::size_t(face)].label); };
    Object& canvas = ScreenCanvas(scene, "THE DIAL LOCK",
                                  "Gold dials: " + name(LockGame::kCombination[0]) + " - " +
                                      name(LockGame::kCombination[1]) + " - " + name(LockGame::kCombination[2]));
    auto& game = lock.addComponent<LockGame>();
    game.Check = &check;
    game.Night = &tint;
    game.Shackle = &shackle;
    engine::Image& readingCard = Shaped(ui.Box("ReadingCard", canvas, {360.0f, 1060.0f}, {600.0f, 150.0f}, kCard), "round");
    game.Reading = &ui.Label("Reading", canvas, "", 38.0f, {360.0f, 1060.0f}, {580.0f, 130.0f}, kInk);
    // Kept as far above the bottom edge on a tall phone; landscape: in the middle of the bottom edge.
    ui.FromBottom(readingCard.object());
    ui.FromBottom(game.Reading->object());
    ui.Side(readingCard.object(), {0.5f, 1.0f}, {0.0f, -85.0f});
    ui.Side(game.Reading->object(), {0.5f, 1.0f}, {0.0f, -85.0f});
    for (const FaceLook& look : kFaceLooks) game.FaceNames.emplace_back(look.label);
    UIEndPanel::Add(scene, {.Goal = "Turn the gold dials to the card's faces in as few taps as you can",
                            .GoalY = 880.0f,
                            .WonTitle = "UNLOCKED!",
                            .NextLabel = "Play again"});
    UIPauseMenu::Add(scene);
}

void RegisterMiniPuzzleSounds() {
    using Tone = engine::Synthesizer::Tone;
    auto pluck = [](float start, float note, float volume, float length) {
        Tone t;
        t.start = start;
        t.frequency = engine::Synthesizer::noteHz(note);
        t.volume = volume;
        t.overtone = 0.25f;
        t.attack = 0.003f;
        t.decay = length * 0.5f;
        t.duration = length;
        t.release = 0.04f;
        return t;
    };
    GameSound::Register("TowerTap", {pluck(0.0f, 72, 0.2f, 0.12f)});
    GameSound::Register("UnitLand", {pluck(0.0f, 79, 0.16f, 0.18f), pluck(0.02f, 67, 0.1f, 0.2f)});
    GameSound::Register("Undo", {pluck(0.0f, 76, 0.16f, 0.1f), pluck(0.07f, 71, 0.16f, 0.14f)});
    {
        // A short wooden click with a dull knock under it.
        Tone click = pluck(0.0f, 96, 0.18f, 0.04f);
        click.wave = engine::Synthesizer::Wave::Triangle;
        Tone knock = pluck(0.0f, 55, 0.2f, 0.08f);
        knock.lowpass = 1200.0f;
        GameSound::Register("DialClick", {click, knock});
    }
    {
        // The shackle springs: a falling clack, then a bright open chord.
        Tone clack = pluck(0.0f, 60, 0.22f, 0.12f);
        clack.endFrequency = engine::Synthesizer::noteHz(48);
        GameSound::Register("LockOpen", {clack, pluck(0.12f, 79, 0.16f, 0.5f), pluck(0.18f, 84, 0.16f, 0.6f),
                                         pluck(0.24f, 88, 0.14f, 0.7f)});
    }
}

void RegisterMiniPuzzleScenes(engine::Engine& engine) {
    RegisterMiniPuzzleSounds();
    engine.registerScene(kTowersScene, BuildTowersScene);
    engine.registerScene(kLockScene, BuildLockScene);
}
