#include "pathpuzzle/PathPuzzleScene.h"

#include <cmath>

#include "core/CResources.h"
#include "core/GameBase.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraFollow.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Selector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LogConsole.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pathpuzzle/CubeBorder.h"
#include "pathpuzzle/GameWorld.h"
#include "pathpuzzle/LBConnector.h"
#include "pathpuzzle/LBLine.h"
#include "pathpuzzle/LevelBlock.h"
#include "pathpuzzle/OnEnd.h"
#include "pathpuzzle/OnEndMove.h"
#include "pathpuzzle/PathLevel.h"
#include "pathpuzzle/PathLevelFlow.h"
#include "pathpuzzle/PathLevelSolver.h"
#include "pathpuzzle/PathSnapshot.h"
#include "pathpuzzle/PathSounds.h"
#include "ui/SharedEffects.h"
#include "ui/UIBuilder.h"
#include "ui/UICanvas.h"
#include "ui/UIFileErrorScreen.h"
#include "ui/UIMenuControls.h"
#include "ui/UIPauseMenu.h"

namespace {

using engine::Color;
using engine::MeshKind;
using engine::Object;
using engine::Scene;

std::shared_ptr<engine::Material> Mat(const std::string& name, Color color) {
    return std::make_shared<engine::Material>(name, color);
}

engine::MeshRenderer& Mesh(Scene& scene, Object* parent, const std::string& name, MeshKind kind, glm::vec3 position,
                           glm::vec3 scale, std::shared_ptr<engine::Material> material) {
    return engine::MeshRenderer::create(scene, parent, name, kind, position, scale, std::move(material));
}

Color BaseColor(const std::string& base) {
    if (base == "sand") return {0.93f, 0.84f, 0.6f, 1};
    if (base == "stone") return {0.66f, 0.66f, 0.7f, 1};
    if (base == "water") return {0.45f, 0.7f, 0.88f, 1};
    if (base == "meadow") return {0.66f, 0.84f, 0.45f, 1};
    if (base == "road") return {0.55f, 0.55f, 0.6f, 1};
    return {0.5f, 0.77f, 0.38f, 1};  // grass
}

// Lines differ in width and height as well as colour, so they read apart
// without colour too: narrow yellow paths, wider blue tracks, wide low rivers.
struct LineLook {
    float width;
    float height;
    float y;
};

LineLook LookOf(BlockLineColor color) {
    switch (color) {
        case BlockLineColor::Yellow: return {0.22f, 0.08f, 0.56f};
        case BlockLineColor::Blue: return {0.34f, 0.06f, 0.545f};
        case BlockLineColor::River: return {0.5f, 0.04f, 0.525f};
    }
    return {0.3f, 0.06f, 0.55f};
}

// ------------------------------------------------------------ interface

using Ui = UIBuilder;
using uicolors::kCard;
using uicolors::kGreenButton;
using uicolors::kGreyButton;
using uicolors::kInk;
using uicolors::kOrangeButton;

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void BuildCanvas(Scene& scene, const PathLevel& level, int index, PathLevelFlow& flow) {
    Ui ui{scene};
    Object& root = scene.createObject("Canvas");
    ui.ScreenCanvas(root);
    auto& canvas = root.addComponent<UICanvas>();
    // Every panel lays out on the reference screen, centred on any other shape.
    Object& frame = ui.Frame("Frame", root);
    const std::string title = Upper(level.Name);
    const std::string count = "Level " + std::to_string(index + 1) + " of " + std::to_string(kPathPuzzleLevels.size());

    // Menu: the card with the level's name and the ways out, "Play" below the board.
    // On a landscape screen the card stands left of the board and "Play" right of it.
    engine::CanvasGroup& menu = ui.Panel("Menu", frame);
    const glm::vec2 kLeft{0.0f, 0.0f};
    ui.Side(ui.Box("Card", menu.object(), {360.0f, 160.0f}, {680.0f, 280.0f}, kCard).object(), kLeft, {232.0f, 164.0f}, {440.0f, 300.0f});
    ui.Side(ui.Label("Title", menu.object(), title, 52.0f, {360.0f, 60.0f}, {460.0f, 64.0f}, kInk).object(), kLeft, {232.0f, 60.0f});
    ui.Side(ui.Label("Count", menu.object(), count, 34.0f, {360.0f, 112.0f}, {440.0f, 44.0f}, kInk).object(), kLeft, {232.0f, 112.0f});
    ui.Side(ui.Label("Hint", menu.object(), level.Hint.empty() ? "Swap blocks until every line joins up" : level.Hint, 28.0f,
                     {360.0f, 156.0f}, {640.0f, 38.0f}, kInk)
                .object(),
            kLeft, {232.0f, 162.0f}, {430.0f, 64.0f});  // room for two lines
    if (scene.engine().application().developer) {
        canvas.Debug = &ui.MakeButton("Debug", menu.object(), "Log", {76.0f, 60.0f}, {90.0f, 64.0f}, kGreyButton, 30.0f);
        ui.Side(canvas.Debug->object(), {1.0f, 0.0f}, {-82.0f, 170.0f}, {120.0f, 88.0f});
    }
    // 88 units tall: a finger's 44 px on a 360 x 640 phone.
    auto& controls = menu.object().addComponent<UIMenuControls>();
    controls.Modes = &ui.MakeButton("Modes", menu.object(), "Modes", {250.0f, 235.0f}, {200.0f, 88.0f}, kGreenButton);
    controls.Settings = &ui.MakeButton("Settings", menu.object(), "Settings", {470.0f, 235.0f}, {200.0f, 88.0f}, kGreyButton);
    ui.Side(controls.Modes->object(), kLeft, {122.0f, 252.0f});
    ui.Side(controls.Settings->object(), kLeft, {342.0f, 252.0f});
    flow.Play = &ui.MakeButton("Play", menu.object(), "Play", {360.0f, 1110.0f}, {340.0f, 110.0f}, kGreenButton);
    ui.Side(flow.Play->object(), {1.0f, 1.0f}, {-232.0f, -100.0f});

    // Game: the level's name and the moves; the pause button sits in the corner.
    engine::CanvasGroup& game = ui.Panel("Game", frame);
    ui.Side(ui.Box("Card", game.object(), {360.0f, 90.0f}, {420.0f, 130.0f}, kCard).object(), kLeft, {232.0f, 90.0f});
    ui.Side(ui.Label("Title", game.object(), title, 44.0f, {360.0f, 60.0f}, {400.0f, 56.0f}, kInk).object(), kLeft, {232.0f, 60.0f});
    flow.Moves = &ui.Label("Moves", game.object(), "Moves: 0", 34.0f, {360.0f, 120.0f}, {400.0f, 44.0f}, kInk);
    ui.Side(flow.Moves->object(), kLeft, {232.0f, 120.0f});
    canvas.Timer = &ui.Label("Timer", game.object(), "00:00:000", 28.0f, {360.0f, 1230.0f}, {300.0f, 40.0f}, kInk);
    ui.Side(canvas.Timer->object(), kLeft, {232.0f, 190.0f});

    engine::CanvasGroup& end = ui.Panel("End", frame);
    ui.Focus(end.object(), 600.0f);  // on a landscape screen its card fills the height
    ui.Box("Card", end.object(), {360.0f, 620.0f}, {620.0f, 700.0f}, kCard);
    engine::CanvasGroup& success = ui.Panel("Success", end.object());
    ui.Label("Title", success.object(), "SOLVED!", 60.0f, {360.0f, 350.0f}, {600.0f, 76.0f}, kInk);
    for (int i = 0; i < 3; ++i) {
        flow.EndStars[std::size_t(i)] = &ui.Label("Star" + std::to_string(i), success.object(), "\u2605", 52.0f,
                                                  {290.0f + 70.0f * float(i), 303.0f}, {66.0f, 56.0f}, {0.78f, 0.76f, 0.7f, 1.0f});
    }
    ui.Label("Level", success.object(), title, 36.0f, {360.0f, 420.0f}, {600.0f, 48.0f}, kInk);
    flow.EndMoves = &ui.Label("EndMoves", success.object(), "", 36.0f, {360.0f, 480.0f}, {600.0f, 48.0f}, kInk);
    flow.EndBest = &ui.Label("EndBest", success.object(), "", 30.0f, {360.0f, 530.0f}, {600.0f, 44.0f}, kInk);
    canvas.Score = flow.EndMoves;
    flow.Next = &ui.MakeButton("Next", success.object(), "Next", {360.0f, 640.0f}, {320.0f, 100.0f}, kGreenButton);
    canvas.Retry = &ui.MakeButton("Retry", end.object(), "Retry", {360.0f, 770.0f}, {320.0f, 100.0f}, kOrangeButton);
    auto& endControls = end.object().addComponent<UIMenuControls>();
    endControls.Modes = &ui.MakeButton("EndModes", end.object(), "Modes", {360.0f, 890.0f}, {320.0f, 90.0f}, kGreyButton);
    canvas.Menu = &menu;
    canvas.Game = &game;
    canvas.End = &end;
    canvas.Success = &success;
    // The pause button shows while the level is played; before and after, the
    // panels have their own ways out.
    UIPauseMenu::Add(scene, {.Style = UIPauseMenu::Kind::Pause, .OnlyDuringLevel = true});
}

// ------------------------------------------------------------ level

void BuildCamera(Scene& scene, const PathLevel& level, glm::vec3 centre) {
    Object& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<engine::Camera>();
    cameraObject.addComponent<engine::CameraBrain>();

    Object& focus = scene.createObject("Focus");
    focus.transform().setPosition(centre);
    Object& groupObject = scene.createObject("TargetGroup");
    auto& group = groupObject.addComponent<engine::CameraTargetGroup>();
    group.addMember(focus, 1.0f, level.CameraRadius);

    Object& rig = scene.createObject("CM vcam");
    auto& vcam = rig.addComponent<engine::VirtualCamera>();
    vcam.setTargetGroup(&group);
    vcam.setFramingFit(engine::VirtualCamera::FramingFit::Narrower);
    vcam.setDamping(0.6f);
    rig.addComponent<engine::CameraFollow>().setFollowOffset({0.0f, 3.4f, -1.3f});
}

void BuildBlock(Scene& scene, const PathLevel& level, const PathLevel::Block& data) {
    Object& root = scene.createObject(data.Name);
    root.transform().setPosition(data.Position);
    const float g = level.Grid;
    root.addComponent<engine::BoxCollider>().setSize({g * 0.98f, 1.0f, g * 0.98f});

    auto& base = Mesh(scene, &root, "Base", MeshKind::RoundedBox, {0, 0, 0}, {g * 0.94f, 1.0f, g * 0.94f},
                      Mat("Base", BaseColor(data.Base)));
    const Color rim = BaseColor(data.Base) * glm::vec4(0.78f, 0.78f, 0.78f, 1.0f);
    Mesh(scene, &base.object(), "Border", MeshKind::Box, {0.0f, 0.475f, 0.0f}, {1.03f, 0.04f, 1.03f}, Mat("Border", rim))
        .object()
        .addComponent<CubeBorder>();

    std::vector<engine::Renderer*> lines;
    for (std::size_t i = 0; i < data.Lines.size(); ++i) {
        const PathLevel::Line& line = data.Lines[i];
        const LineLook look = LookOf(line.Color);
        const glm::vec2 d = line.To - line.From;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Flush with the block's edge at its start; half a width past its end
        // closes the joint where two pieces meet.
        const float drawn = length + look.width * 0.5f;
        const glm::vec2 along = length > 0.0f ? d / length : glm::vec2(1.0f, 0.0f);
        const glm::vec2 mid = line.From + along * (drawn * 0.5f);
        auto& piece = Mesh(scene, &root, "Line " + std::to_string(i), MeshKind::Box, {mid.x, look.y, mid.y},
                           {drawn, look.height, look.width}, nullptr);
        // Box length runs along x; turn it onto the segment.
        piece.transform().setLocalEulerAngles({0.0f, -glm::degrees(std::atan2(d.y, d.x)), 0.0f});
        auto& colour = piece.object().addComponent<LBLine>();
        colour.Color = line.Color;
        colour.ApplyColor();
        // Every line starts in its colour's unlit shade: the level check
        // lights the connected ones, so each swap that closes a chain shows.
        if (auto unlit = CResources::Load<engine::Material>(std::string("Props/Colors/") + BlockLineColorName(line.Color) + "Half")) {
            piece.setSharedMaterial(unlit);
        }
        lines.push_back(&piece);
    }
    for (std::size_t i = 0; i < data.Stations.size(); ++i) {
        const glm::vec2 p = data.Stations[i];
        Mesh(scene, &root, "Station " + std::to_string(i), MeshKind::Cylinder, {p.x, 0.6f, p.y}, {0.5f, 0.12f, 0.5f},
             Mat("Station", {0.97f, 0.95f, 0.9f, 1}));
    }
    for (std::size_t i = 0; i < data.Connectors.size(); ++i) {
        const PathLevel::Connector& c = data.Connectors[i];
        Object& o = scene.createObject("Connector " + std::to_string(i), &root);
        o.transform().setLocalPosition({c.Position.x, 0.2f, c.Position.y});
        auto& connector = o.addComponent<LBConnector>();
        connector.Color = c.Color;
        connector.Line = lines[std::size_t(c.Line)];
    }

    auto& block = root.addComponent<LevelBlock>();
    block.Grid = g;
    block.Group = data.Group;
    block.Base = &base.object();
}

MeshKind ShapeOf(const std::string& shape) {
    if (shape == "RoundedBox") return MeshKind::RoundedBox;
    if (shape == "Sphere") return MeshKind::Sphere;
    if (shape == "Cylinder") return MeshKind::Cylinder;
    if (shape == "Plane") return MeshKind::Plane;
    return MeshKind::Box;
}

void BuildScenery(Scene& scene, const PathLevel& level) {
    for (const PathLevel::Scenery& s : level.Sceneries) {
        const Color color{s.Color[0], s.Color[1], s.Color[2], s.Color[3]};
        auto& r = Mesh(scene, nullptr, s.Name, ShapeOf(s.Shape), s.Position, s.Scale, Mat(s.Name, color));
        r.transform().setLocalEulerAngles(s.Rotation);
        if (s.OnEnd) r.object().addComponent<OnEnd>();
    }
    for (std::size_t i = 0; i < level.EndMoves.size(); ++i) {
        const PathLevel::EndMove& m = level.EndMoves[i];
        Object* mover = scene.findIncludingInactive(m.Object);
        if (!mover) continue;
        Object& target = scene.createObject(m.Object + " Target");
        target.transform().setPosition(m.TargetPosition);
        target.transform().setEulerAngles(m.TargetRotation);
        auto& move = mover->addComponent<OnEndMove>();
        move.Target = &target;
        move.Time = m.Time;
        move.Delay = m.Delay;
    }
}

int IndexOf(const std::string& name) {
    for (std::size_t i = 0; i < kPathPuzzleLevels.size(); ++i) {
        if (name == kPathPuzzleLevels[i]) return int(i);
    }
    return -1;
}

void BuildErrorScene(Scene& scene, const std::string& name, const std::vector<std::string>& errors) {
    for (const std::string& e : errors) engine::logError("[path] " + e);
    UIFileErrorScreen& screen = UIFileErrorScreen::Build(scene, "This level can't be played", name, errors);
    auto& snapshot = screen.object().addComponent<PathSnapshot>();
    snapshot.LevelName = name;
    snapshot.LevelIndex = IndexOf(name);
    snapshot.Errors = errors;
}

}  // namespace

void RegisterPathPuzzleAssets(engine::Resources& resources) {
    RegisterSharedEffects(resources);  // the win's confetti
    RegisterPathSounds();
    const std::pair<const char*, Color> colors[] = {
        // Lit (connected) and unlit shades of one hue each: unlit is darker,
        // never grey, so the colours stay apart before and after they connect.
        {"Yellow", {1.0f, 0.86f, 0.22f, 1}},   {"YellowHalf", {0.74f, 0.54f, 0.1f, 1}},
        {"Blue", {0.3f, 0.6f, 1.0f, 1}},       {"BlueHalf", {0.13f, 0.25f, 0.6f, 1}},
        {"River", {0.3f, 0.72f, 0.96f, 1}},
    };
    for (const auto& [name, color] : colors) {
        const std::string path = std::string("Props/Colors/") + name;
        if (!resources.contains(path)) resources.add(path, Mat(name, color));
    }
}

void BuildPathLevel(Scene& scene, const PathLevel& level, int index) {
    // Level flags outlive scene loads; the controller resets them as it starts.
    RegisterPathPuzzleAssets(scene.engine().resources());
    glm::vec3 centre{0.0f};
    for (const PathLevel::Block& b : level.Blocks) centre += b.Position;
    centre /= float(std::max<std::size_t>(1, level.Blocks.size()));

    scene.createObject("Selector").addComponent<engine::Selector>();
    scene.createObject("LogConsole").addComponent<engine::LogConsole>();
    BuildCamera(scene, level, centre);
    Mesh(scene, nullptr, "Ground", MeshKind::Plane, {centre.x, -0.5f, centre.z}, glm::vec3(60.0f),
         Mat("Ground", {0.36f, 0.62f, 0.3f, 1}));

    // The controller first: blocks and end actions register with it as they are created.
    Object& worldObject = scene.createObject("GameWorld");
    auto& world = worldObject.addComponent<GameWorld>();
    world.AutoMix = level.AutoMix;
    world.OnEndHideConn = level.OnEndHideConn;
    world.OnEndHideBase = level.OnEndHideBase;
    world.OnEndZoomOut = level.OnEndZoomOut;
    world.PreviewRadius = level.PreviewRadius;

    for (const PathLevel::Block& block : level.Blocks) BuildBlock(scene, level, block);
    BuildScenery(scene, level);

    auto& flow = worldObject.addComponent<PathLevelFlow>();
    flow.LevelName = level.Name;
    flow.LevelIndex = index;
    flow.Solver = std::make_shared<const PathLevelSolver>(level);
    auto& snapshot = worldObject.addComponent<PathSnapshot>();
    snapshot.LevelName = level.Name;
    snapshot.LevelIndex = index;
    BuildCanvas(scene, level, index, flow);
}

void BuildPathPuzzleScene(Scene& scene, const std::string& name) {
    PathLevel::Result loaded = PathLevel::Load(PathLevel::FileFor(name));
    if (!loaded.Level) {
        BuildErrorScene(scene, name, loaded.Errors);
        return;
    }
    BuildPathLevel(scene, *loaded.Level, IndexOf(name));
}

void RegisterPathPuzzleScenes(engine::Engine& engine) {
    for (const char* name : kPathPuzzleLevels) {
        engine.registerScene(name, [level = std::string(name)](Scene& scene) { BuildPathPuzzleScene(scene, level); });
    }
}
