#include "pathpuzzle/PathPuzzleScene.h"

#include <algorithm>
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
#include "pathpuzzle/PathLevelList.h"
#include "pathpuzzle/PathLevelFlow.h"
#include "pathpuzzle/PathLevelSolver.h"
#include "pathpuzzle/PathLineLight.h"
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

// Lines differ in width, height and the marks on top as well as colour, so
// they read apart without colour too: yellow paths of stepping stones, blue
// tram tracks with two rails, wide low rivers with ripples.
struct LineLook {
    float width;
    float height;
    float y;
    Color mark;  // the marks on top
    Color glow;  // the rim a joined-up piece wears
};

LineLook LookOf(BlockLineColor color) {
    switch (color) {
        case BlockLineColor::Yellow:
            return {0.36f, 0.08f, 0.56f, {1.0f, 0.98f, 0.88f, 1}, {1.0f, 1.0f, 0.72f, 1}};
        case BlockLineColor::Blue:
            return {0.42f, 0.07f, 0.55f, {0.06f, 0.08f, 0.2f, 1}, {0.72f, 0.9f, 1.0f, 1}};
        case BlockLineColor::River:
            return {0.56f, 0.05f, 0.535f, {0.86f, 0.96f, 1.0f, 1}, {0.8f, 1.0f, 1.0f, 1}};
    }
    return {0.36f, 0.07f, 0.55f, {1, 1, 1, 1}, {1, 1, 1, 1}};
}

constexpr float kMarkPitch = 0.3f;  // block units between stones and ripples

// One piece of line as drawn, in block-local x, z.
struct Segment {
    glm::vec2 from;
    glm::vec2 to;
    float length() const { return glm::length(to - from); }
    glm::vec2 along() const { return length() > 0.0f ? (to - from) / length() : glm::vec2(1.0f, 0.0f); }
    glm::vec2 across() const { return {-along().y, along().x}; }
    float degrees() const { return -glm::degrees(std::atan2(to.y - from.y, to.x - from.x)); }
};

// A box `length` long along the segment from `start` on, `offset` to its
// side, at height `y`; `size` gives its height (y) and width (z).
engine::MeshRenderer& Strip(Scene& scene, Object& parent, const std::string& name, const Segment& s, float offset,
                            float length, float start, glm::vec3 size, float y, Color color,
                            MeshKind kind = MeshKind::Box) {
    const glm::vec2 at = s.from + s.along() * (start + length * 0.5f) + s.across() * offset;
    auto& r = Mesh(scene, &parent, name, kind, {at.x, y, at.y}, {length, size.y, size.z}, Mat(name, color));
    r.transform().setLocalEulerAngles({0.0f, s.degrees(), 0.0f});
    return r;
}

// The marks that tell the colours apart without colour.
void Marks(Scene& scene, Object& root, const Segment& s, float drawn, BlockLineColor color, const LineLook& look) {
    const float top = look.y + look.height * 0.5f + 0.01f;
    if (color == BlockLineColor::Blue) {
        for (const float side : {-0.13f, 0.13f}) {
            Strip(scene, root, "Rail", s, side, drawn, 0.0f, {0.0f, 0.02f, 0.045f}, top, look.mark);
        }
        return;
    }
    if (color == BlockLineColor::River) {
        // Open water down the middle, the line's own shade left as its banks:
        // a river never reads as a blue track, lit or not.
        Strip(scene, root, "Water", s, 0.0f, drawn - 0.04f, 0.02f, {0.0f, 0.015f, look.width * 0.6f}, top - 0.004f,
              {0.42f, 0.8f, 0.97f, 1});
    }
    int n = 0;
    for (float t = kMarkPitch * 0.5f; t < drawn - 0.05f; t += kMarkPitch, ++n) {
        if (color == BlockLineColor::Yellow) {
            const glm::vec2 at = s.from + s.along() * t;
            Mesh(scene, &root, "Stone", MeshKind::Cylinder, {at.x, top, at.y}, {0.13f, 0.02f, 0.13f}, Mat("Stone", look.mark));
        } else {
            // Ripples: short dashes left and right of the stream in turn.
            Strip(scene, root, "Ripple", s, (n % 2 ? -0.12f : 0.12f), 0.16f, t - 0.08f, {0.0f, 0.02f, 0.05f}, top, look.mark);
        }
    }
}

// Where each joint of a block is drawn. A block's single turn runs through
// the tile's centre (half way there beside a station), so the lines sit
// centred on the tile; two turns in one block keep to their corners apart.
glm::vec2 DrawnJoint(const PathLevel::Block& data, glm::vec2 joint) {
    auto isStation = [&](glm::vec2 p) {
        return std::any_of(data.Stations.begin(), data.Stations.end(), [&](glm::vec2 q) { return glm::length(p - q) < 1e-3f; });
    };
    if (isStation(joint) || glm::length(joint) < 1e-3f) return joint;
    std::vector<glm::vec2> turns;
    for (const PathLevel::Line& line : data.Lines) {
        const bool onEdge = std::max(std::abs(line.To.x), std::abs(line.To.y)) > 0.99f;
        const bool known = std::any_of(turns.begin(), turns.end(), [&](glm::vec2 q) { return glm::length(line.To - q) < 1e-3f; });
        if (!onEdge && !isStation(line.To) && !known) turns.push_back(line.To);
    }
    if (turns.size() != 1) return joint;
    return data.Stations.empty() ? glm::vec2(0.0f) : joint * 0.5f;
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
    flow.Levels = &ui.MakeButton("Levels", menu.object(), "Levels", {140.0f, 235.0f}, {200.0f, 88.0f}, kGreenButton);
    controls.Modes = &ui.MakeButton("Modes", menu.object(), "Modes", {360.0f, 235.0f}, {200.0f, 88.0f}, kGreyButton);
    controls.Settings = &ui.MakeButton("Settings", menu.object(), "Settings", {580.0f, 235.0f}, {200.0f, 88.0f}, kGreyButton);
    ui.Side(flow.Levels->object(), kLeft, {86.0f, 252.0f}, {136.0f, 88.0f});
    ui.Side(controls.Modes->object(), kLeft, {232.0f, 252.0f}, {136.0f, 88.0f});
    ui.Side(controls.Settings->object(), kLeft, {378.0f, 252.0f}, {136.0f, 88.0f});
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

    // The end leaves the board in view, where the solved level's end plays
    // on: the result on a card above it, the ways on below it.
    engine::CanvasGroup& end = ui.Panel("End", frame);
    // On a landscape screen the result stands left of the board, the ways on right of it.
    const glm::vec2 kBottomRight{1.0f, 1.0f};
    ui.Side(ui.Box("Card", end.object(), {360.0f, 1150.0f}, {680.0f, 160.0f}, kCard).object(), kBottomRight, {-232.0f, -90.0f},
            {440.0f, 140.0f});
    engine::CanvasGroup& success = ui.Panel("Success", end.object());
    ui.Side(ui.Box("Card", success.object(), {360.0f, 140.0f}, {680.0f, 250.0f}, kCard).object(), kLeft, {232.0f, 152.0f},
            {440.0f, 276.0f});
    for (int i = 0; i < 3; ++i) {
        flow.EndStars[std::size_t(i)] = &ui.Label("Star" + std::to_string(i), success.object(), "\u2605", 52.0f,
                                                  {290.0f + 70.0f * float(i), 52.0f}, {66.0f, 56.0f}, {0.78f, 0.76f, 0.7f, 1.0f});
        ui.Side(flow.EndStars[std::size_t(i)]->object(), kLeft, {162.0f + 70.0f * float(i), 52.0f});
    }
    ui.Side(ui.Label("Title", success.object(), "SOLVED!", 56.0f, {360.0f, 112.0f}, {600.0f, 70.0f}, kInk).object(), kLeft,
            {232.0f, 112.0f}, {430.0f, 70.0f});
    ui.Side(ui.Label("Level", success.object(), title, 30.0f, {360.0f, 160.0f}, {600.0f, 40.0f}, kInk).object(), kLeft,
            {232.0f, 160.0f}, {430.0f, 40.0f});
    flow.EndMoves = &ui.Label("EndMoves", success.object(), "", 32.0f, {190.0f, 215.0f}, {320.0f, 44.0f}, kInk);
    flow.EndBest = &ui.Label("EndBest", success.object(), "", 30.0f, {530.0f, 215.0f}, {320.0f, 44.0f}, kInk);
    ui.Side(flow.EndMoves->object(), kLeft, {232.0f, 210.0f}, {430.0f, 44.0f});
    ui.Side(flow.EndBest->object(), kLeft, {232.0f, 256.0f}, {430.0f, 44.0f});
    canvas.Score = flow.EndMoves;
    flow.Next = &ui.MakeButton("Next", success.object(), "Next", {140.0f, 1150.0f}, {200.0f, 100.0f}, kGreenButton);
    canvas.Retry = &ui.MakeButton("Retry", end.object(), "Retry", {360.0f, 1150.0f}, {200.0f, 100.0f}, kOrangeButton);
    // The path puzzle's home is its level list, where the next open level waits.
    flow.EndLevels = &ui.MakeButton("Home", end.object(), "Home", {580.0f, 1150.0f}, {200.0f, 100.0f}, kGreyButton);
    ui.Side(flow.Next->object(), kBottomRight, {-378.0f, -90.0f}, {136.0f, 100.0f});
    ui.Side(canvas.Retry->object(), kBottomRight, {-232.0f, -90.0f}, {136.0f, 100.0f});
    ui.Side(flow.EndLevels->object(), kBottomRight, {-86.0f, -90.0f}, {136.0f, 100.0f});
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

// The block's pieces gathered by the joint they meet at, for PathLineLight.
std::vector<PathLineLight::Group> LineGroups(const PathLevel::Block& data, const std::vector<engine::Object*>& glows,
                                             const std::vector<LBConnector*>& connectors) {
    std::vector<PathLineLight::Group> groups;
    std::vector<std::pair<glm::vec2, BlockLineColor>> keys;
    std::vector<std::size_t> groupOfLine(data.Lines.size());
    for (std::size_t i = 0; i < data.Lines.size(); ++i) {
        const PathLevel::Line& line = data.Lines[i];
        std::size_t g = 0;
        while (g < keys.size() && !(glm::length(keys[g].first - line.To) < 1e-3f && keys[g].second == line.Color)) ++g;
        if (g == keys.size()) {
            keys.emplace_back(line.To, line.Color);
            groups.emplace_back();
            groups.back().Station = std::any_of(data.Stations.begin(), data.Stations.end(),
                                                [&](glm::vec2 q) { return glm::length(line.To - q) < 1e-3f; });
        }
        groupOfLine[i] = g;
        groups[g].Glows.emplace_back(glows[i]);
    }
    for (std::size_t i = 0; i < data.Connectors.size(); ++i) {
        groups[groupOfLine[std::size_t(data.Connectors[i].Line)]].Connectors.emplace_back(connectors[i]);
    }
    return groups;
}

std::vector<PathLineLight::Group> BuildBlock(Scene& scene, const PathLevel& level, const PathLevel::Block& data) {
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
    std::vector<engine::Object*> glows;
    for (std::size_t i = 0; i < data.Lines.size(); ++i) {
        const PathLevel::Line& line = data.Lines[i];
        const LineLook look = LookOf(line.Color);
        const Segment segment{line.From, DrawnJoint(data, line.To)};
        // Flush with the block's edge at its start; half a width past its end
        // closes the joint where two pieces meet.
        const float drawn = segment.length() + look.width * 0.5f;
        auto& piece = Strip(scene, root, "Line " + std::to_string(i), segment, 0.0f, drawn, 0.0f,
                            {0.0f, look.height, look.width}, look.y, {1, 1, 1, 1});
        auto& colour = piece.object().addComponent<LBLine>();
        colour.Color = line.Color;
        colour.ApplyColor();
        // Every line starts in its colour's unlit shade: the level check
        // lights the connected ones, so each swap that closes a chain shows.
        if (auto unlit = CResources::Load<engine::Material>(std::string("Props/Colors/") + BlockLineColorName(line.Color) + "Half")) {
            piece.setSharedMaterial(unlit);
        }
        lines.push_back(&piece);
        Marks(scene, root, segment, drawn, line.Color, look);
        // The glow of a joined-up piece: a pale rim around it, shown by PathLineLight.
        glows.push_back(&Strip(scene, root, "Glow " + std::to_string(i), segment, 0.0f, drawn + 0.06f, -0.03f,
                               {0.0f, look.height * 0.6f, look.width + 0.24f}, look.y - look.height * 0.25f, look.glow)
                             .object());
    }
    for (std::size_t i = 0; i < data.Stations.size(); ++i) {
        const glm::vec2 p = data.Stations[i];
        Mesh(scene, &root, "Station " + std::to_string(i), MeshKind::Cylinder, {p.x, 0.6f, p.y}, {0.5f, 0.12f, 0.5f},
             Mat("Station", {0.97f, 0.95f, 0.9f, 1}));
    }
    std::vector<LBConnector*> connectors;
    for (std::size_t i = 0; i < data.Connectors.size(); ++i) {
        const PathLevel::Connector& c = data.Connectors[i];
        Object& o = scene.createObject("Connector " + std::to_string(i), &root);
        o.transform().setLocalPosition({c.Position.x, 0.2f, c.Position.y});
        auto& connector = o.addComponent<LBConnector>();
        connector.Color = c.Color;
        connector.Line = lines[std::size_t(c.Line)];
        connectors.push_back(&connector);
    }

    auto& block = root.addComponent<LevelBlock>();
    block.Grid = g;
    block.Group = data.Group;
    block.Base = &base.object();
    std::vector<PathLineLight::Group> groups = LineGroups(data, glows, connectors);
    for (PathLineLight::Group& group : groups) group.Block = &block;
    return groups;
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
        // The level check gives unjoined rivers the blue unlit shade; they start in it too.
        {"RiverHalf", {0.13f, 0.25f, 0.6f, 1}},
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

    world.LightUpTime = level.LightUpTime;
    auto& light = worldObject.addComponent<PathLineLight>();
    for (const PathLevel::Block& block : level.Blocks) {
        for (PathLineLight::Group& group : BuildBlock(scene, level, block)) light.Groups.push_back(std::move(group));
    }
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
    engine.registerScene(kPathLevelListScene, [](Scene& scene) { PathLevelList::Build(scene); });
    for (const char* name : kPathPuzzleLevels) {
        engine.registerScene(name, [level = std::string(name)](Scene& scene) { BuildPathPuzzleScene(scene, level); });
    }
}
