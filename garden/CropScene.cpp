#include "garden/CropScene.h"

#include <string>

#include "core/CResources.h"
#include "core/GameBase.h"
#include "core/GameOptions.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraFollow.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Selector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LogConsole.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "garden/CameraShake.h"
#include "garden/CropAssets.h"
#include "garden/CropMark.h"
#include "garden/Field.h"
#include "garden/Garden.h"
#include "garden/GardenEnd.h"
#include "garden/GardenHints.h"
#include "garden/GardenLayout.h"
#include "garden/Hand.h"
#include "garden/HandBomb.h"
#include "garden/HandNext.h"
#include "garden/UIGameScore.h"
#include "garden/UIGoalCounter.h"
#include "ui/ScreenShapeFraming.h"
#include "ui/GyroCameraOffset.h"
#include "ui/UIBuilder.h"
#include "ui/UICanvas.h"
#include "ui/UIMenuControls.h"
#include "ui/UIPauseMenu.h"

namespace {

using engine::Color;
using engine::MeshKind;
using engine::Object;
using engine::Scene;

std::shared_ptr<engine::Material> Mat(const char* name, Color color) {
    return std::make_shared<engine::Material>(name, color);
}

engine::MeshRenderer& Mesh(Scene& scene, Object& parent, const char* name, MeshKind kind, glm::vec3 position,
                           glm::vec3 scale, std::shared_ptr<engine::Material> material) {
    return engine::MeshRenderer::create(scene, &parent, name, kind, position, scale, std::move(material));
}

// ------------------------------------------------------------ interface building

using Ui = UIBuilder;
using uicolors::kCard;
using uicolors::kGreenButton;
using uicolors::kGreyButton;
using uicolors::kInk;
using uicolors::kOrangeButton;
constexpr Color kEndCard{0.98f, 0.96f, 0.9f, 1.0f};
constexpr Color kRim{0.3f, 0.18f, 0.05f, 1.0f};  // outline of light text over the scene

UIGameScore& ScoreWidget(Ui& ui, Object& parent, const std::string& name, glm::vec2 center) {
    Object& holder = ui.Element(name, parent, center, {440.0f, 120.0f});
    auto& widget = holder.addComponent<UIGameScore>();
    widget.Label = &ui.Label("Label", holder, "Score: 0", 44.0f, {220.0f, 35.0f}, {440.0f, 60.0f}, kInk);
    widget.Best = &ui.Label("Best", holder, "Best: 0", 32.0f, {220.0f, 90.0f}, {440.0f, 44.0f}, kInk);
    return widget;
}

// The crop marks as glyphs, in colour order: disc, triangle, square, diamond, star, cross.
const char* MarkGlyph(int color) {
    static const char* const kGlyphs[] = {"\u25CF", "\u25B2", "\u25A0", "\u25C6", "\u2605", "\u271A"};
    return kGlyphs[((color % 6) + 6) % 6];
}

// A goal counter: a swatch of the crop's colour with its mark (the "All"
// goal: a mixed icon of the first colours), the number still to grow below,
// and a check mark that joins the swatch once the goal is met. The first
// day's "All" goal also says in words what it wants.
Object& GoalCounter(Ui& ui, Object& parent, GoalColor color, Color swatch, glm::vec2 center) {
    Object& holder = ui.Element(std::string("Goal") + GoalColorName(color), parent, center, {150.0f, 120.0f});
    // The number first: it is the counter's own text (its first in the hierarchy).
    ui.Label("Count", holder, "0", 40.0f, {75.0f, 102.0f}, {150.0f, 40.0f}, kInk);
    engine::Image& face = ui.Box("Image", holder, {75.0f, 45.0f}, {76.0f, 76.0f}, swatch);
    face.setSprite("round");
    if (color == GoalColor::All) {
        static const Color kMix[4] = {{0x3A / 255.0f, 0x7B / 255.0f, 0xD5 / 255.0f, 1}, {0xF2 / 255.0f, 0xC2 / 255.0f, 0x30 / 255.0f, 1},
                                      {0xE0 / 255.0f, 0x48 / 255.0f, 0x3E / 255.0f, 1}, {0x58 / 255.0f, 0xB8 / 255.0f, 0x5C / 255.0f, 1}};
        for (int i = 0; i < 4; ++i) {
            engine::Image& dot = ui.Box("Mix" + std::to_string(i), face.object(), {22.0f + 32.0f * float(i % 2), 22.0f + 32.0f * float(i / 2)},
                                        {28.0f, 28.0f}, kMix[i]);
            dot.setSprite("circle");
        }
    } else {
        // Opaque and without an outline: translucent text blends a shade apart
        // between GL and GL ES, whose frames must match.
        ui.Label("Mark", face.object(), MarkGlyph(GoalColorIndex(color)), 40.0f, {38.0f, 38.0f}, {76.0f, 76.0f}, {1, 1, 1, 1});
    }
    Object& check = ui.Element("Check", holder, {112.0f, 12.0f}, {48.0f, 48.0f});
    ui.Box("Badge", check, {24.0f, 24.0f}, {44.0f, 44.0f}, {0.22f, 0.62f, 0.28f, 1.0f}).setSprite("circle");
    ui.Label("Tick", check, "\u2713", 34.0f, {24.0f, 24.0f}, {44.0f, 44.0f}, {1, 1, 1, 1});
    auto& counter = holder.addComponent<UIGoalCounter>();
    counter.Color = color;
    if (color == GoalColor::All) {
        engine::Text& caption = ui.Label("Caption", holder, "", 32.0f, {330.0f, 45.0f}, {320.0f, 50.0f}, kInk);
        caption.setAlignment(engine::Text::Alignment::Left);
        counter.Caption = &caption;
        // Landscape: beside the swatch, short of the board.
        ui.Side(caption.object(), {0.0f, 0.0f}, {300.0f, 400.0f}, {260.0f, 50.0f});
    }
    return holder;
}

// The goal counters' row, under the menu card and above the board's band.
constexpr float kGoalRow = 360.0f;

// The ghost finger of the first lessons: a fingertip under a see-through
// pair or bomb, carried by the lessons over the board.
void BuildGhost(Scene& scene, GardenHints& hints) {
    Object& ghost = scene.createObject("Ghost");
    ghost.setLayer(engine::Layers::IgnoreRaycast);
    auto glass = Mat("Ghost", {1.0f, 1.0f, 1.0f, 0.55f});
    Object& pair = scene.createObject("GhostPair", &ghost);
    Mesh(scene, pair, "A", MeshKind::Sphere, {-0.625f, 0.0f, 0.0f}, glm::vec3(0.7f), glass);
    Mesh(scene, pair, "B", MeshKind::Sphere, {0.625f, 0.0f, 0.0f}, glm::vec3(0.7f), glass);
    Object& bomb = scene.createObject("GhostBomb", &ghost);
    Mesh(scene, bomb, "Body", MeshKind::Sphere, {0.0f, 0.0f, 0.0f}, glm::vec3(0.7f), Mat("GhostBomb", {0.18f, 0.18f, 0.22f, 0.55f}));
    auto& tip = Mesh(scene, ghost, "Tip", MeshKind::Sphere, {0.0f, 0.25f, -0.6f}, glm::vec3(0.42f), Mat("Fingertip", {1.0f, 0.86f, 0.74f, 0.95f}));
    Mesh(scene, tip.object(), "Nail", MeshKind::Sphere, {0.0f, 0.35f, 0.25f}, glm::vec3(0.5f, 0.3f, 0.45f), Mat("Nail", {1.0f, 0.97f, 0.95f, 1.0f}));
    ghost.setActive(false);
    hints.Ghost = &ghost;
    hints.GhostPair = &pair;
    hints.GhostBomb = &bomb;
}

void BuildCanvas(Scene& scene, bool endless) {
    Ui ui{scene};
    Object& root = scene.createObject("Canvas");
    ui.ScreenCanvas(root);
    auto& canvas = root.addComponent<UICanvas>();

    // Every panel lays out on the reference screen, centred on any other shape.
    Object& frame = ui.Frame("Frame", root);

    // Menu: before play. The card at the top holds the title, the day and
    // the ways out (the front door, the other garden, the settings); the
    // board has the band between the goals and the hand to itself.
    engine::CanvasGroup& menu = ui.Panel("Menu", frame);
    // On a landscape screen the card stands left of the board, the buttons
    // in a row under its lines.
    const glm::vec2 kLeft{0.0f, 0.0f};
    ui.Side(ui.Box("Card", menu.object(), {360.0f, 160.0f}, {680.0f, 280.0f}, kCard).object(), kLeft, {232.0f, 164.0f}, {440.0f, 300.0f});
    ui.Side(ui.Label("Title", menu.object(), endless ? "ENDLESS GARDEN" : "HARVEST DAY", 52.0f, {360.0f, 60.0f}, {460.0f, 64.0f}, kInk)
                .object(), kLeft, {232.0f, 60.0f});
    canvas.Level = &ui.Label("Level", menu.object(), "LEVEL 1", 34.0f, {360.0f, 112.0f}, {440.0f, 44.0f}, kInk);
    ui.Side(canvas.Level->object(), kLeft, {232.0f, 112.0f});
    ui.Side(ui.Label("Hint", menu.object(), "Drag the pair onto the garden", 28.0f, {360.0f, 156.0f}, {620.0f, 38.0f}, kInk).object(),
            kLeft, {232.0f, 156.0f}, {430.0f, 38.0f});
    // The developer's log button only with --dev; the console is on F1 anyway.
    if (scene.engine().application().developer) {
        canvas.Debug = &ui.MakeButton("Debug", menu.object(), "Log", {76.0f, 60.0f}, {90.0f, 64.0f}, kGreyButton, 30.0f);
        ui.Side(canvas.Debug->object(), {1.0f, 0.0f}, {-82.0f, 170.0f}, {120.0f, 88.0f});
    }
    // 88 units tall: a finger's 44 px on a 360 x 640 phone.
    auto& controls = menu.object().addComponent<UIMenuControls>();
    controls.Modes = &ui.MakeButton("Modes", menu.object(), "Modes", {145.0f, 235.0f}, {200.0f, 88.0f}, kGreenButton);
    controls.Mode = &ui.MakeButton(endless ? "Levels" : "Endless", menu.object(), endless ? "Levels" : "Endless",
                                   {360.0f, 235.0f}, {200.0f, 88.0f}, kOrangeButton);
    controls.ModeScene = endless ? kCropScene : kCropEndlessScene;
    controls.Settings = &ui.MakeButton("Settings", menu.object(), "Settings", {575.0f, 235.0f}, {200.0f, 88.0f}, kGreyButton);
    ui.Side(controls.Modes->object(), kLeft, {86.0f, 252.0f}, {136.0f, 88.0f});
    ui.Side(controls.Mode->object(), kLeft, {232.0f, 252.0f}, {136.0f, 88.0f});
    ui.Side(controls.Settings->object(), kLeft, {378.0f, 252.0f}, {136.0f, 88.0f});

    // Goal display: starts in the menu, moves to the canvas when play starts.
    // On a landscape screen the counters stand under the card, the "All"
    // goal and its words on a row of their own.
    engine::CanvasGroup& goal = ui.Panel("Goal", menu.object());
    ui.Side(GoalCounter(ui, goal.object(), GoalColor::All, {0.96f, 0.94f, 0.86f, 1}, {135.0f, kGoalRow}), kLeft, {85.0f, 400.0f});
    ui.Side(GoalCounter(ui, goal.object(), GoalColor::Blue, {0x3A / 255.0f, 0x7B / 255.0f, 0xD5 / 255.0f, 1}, {285.0f, kGoalRow}),
            kLeft, {85.0f, 540.0f});
    ui.Side(GoalCounter(ui, goal.object(), GoalColor::Yellow, {0xF2 / 255.0f, 0xC2 / 255.0f, 0x30 / 255.0f, 1}, {435.0f, kGoalRow}),
            kLeft, {232.0f, 540.0f});
    ui.Side(GoalCounter(ui, goal.object(), GoalColor::Red, {0xE0 / 255.0f, 0x48 / 255.0f, 0x3E / 255.0f, 1}, {585.0f, kGoalRow}),
            kLeft, {379.0f, 540.0f});
    canvas.Goal = &goal;

    // Info: a hint that fades out a few seconds into play.
    engine::CanvasGroup& info = ui.Panel("Info", frame);
    // Landscape: the tips and the lessons stand right of the board.
    const glm::vec2 kRight{1.0f, 0.5f};
    ui.Side(ui.Label("Tip", info.object(), "Tap the pair to turn it", 26.0f, {360.0f, 1024.0f}, {600.0f, 34.0f}, kInk).object(),
            {1.0f, 1.0f}, {-232.0f, -60.0f}, {430.0f, 34.0f});
    canvas.Info = &info;

    // Game: during play.
    engine::CanvasGroup& game = ui.Panel("Game", frame);
    canvas.Timer = &ui.Label("Timer", game.object(), "00:00:000", 30.0f, {360.0f, 40.0f}, {300.0f, 40.0f}, kInk);
    ui.Side(canvas.Timer->object(), {0.5f, 0.0f}, {0.0f, 30.0f});
    engine::CanvasGroup& scores = ui.Panel("Scores", game.object());
    ui.Side(ScoreWidget(ui, scores.object(), "GameScore", {360.0f, 130.0f}).object(), kLeft, {232.0f, 90.0f});
    canvas.Scores = &scores;

    // Praise pop-up.
    engine::CanvasGroup& amazing = ui.Panel("Amazing", frame);
    engine::Text& praise =
        ui.Label("Praise", amazing.object(), "Amazing!", 72.0f, {360.0f, 560.0f}, {680.0f, 100.0f}, {1.0f, 0.85f, 0.2f, 1});
    praise.setShadow(true);
    praise.setOutline(kRim);
    canvas.Amazing = &amazing;

    // A short hint over the hand (a refused bomb drop).
    engine::CanvasGroup& hint = ui.Panel("Hint", frame);
    canvas.HintText = &ui.Label("HintText", hint.object(), "", 34.0f, {360.0f, 1045.0f}, {680.0f, 50.0f}, {1, 1, 1, 1});
    ui.Side(canvas.HintText->object(), kRight, {-232.0f, -60.0f}, {440.0f, 50.0f});
    canvas.HintText->setOutline(kRim);
    canvas.Hint = &hint;

    // The first lessons' card, between the board and the hand: over no field
    // and not over the pair at rest; it makes way while a piece is held.
    engine::CanvasGroup& lesson = ui.Panel("Lesson", frame);
    ui.Side(ui.Box("Card", lesson.object(), {360.0f, 1040.0f}, {700.0f, 92.0f}, kEndCard).object(),  // opaque: the turn tip lies beneath
            kRight, {-232.0f, 60.0f}, {440.0f, 220.0f});
    engine::Text& lessonText =
        ui.Label("LessonText", lesson.object(), "", 28.0f, {282.0f, 1040.0f}, {540.0f, 84.0f}, kInk);
    ui.Side(lessonText.object(), kRight, {-232.0f, 10.0f}, {420.0f, 100.0f});
    engine::Button& skip = ui.MakeButton("LessonSkip", lesson.object(), "Got it", {626.0f, 1040.0f}, {150.0f, 88.0f},
                                         kGreenButton, 30.0f);
    ui.Side(skip.object(), kRight, {-232.0f, 115.0f}, {200.0f, 88.0f});
    auto& hints = scene.createObject("Hints").addComponent<GardenHints>();
    hints.Card = &lesson;
    hints.Text = &lessonText;
    hints.Skip = &skip;
    BuildGhost(scene, hints);

    // End: after the level.
    engine::CanvasGroup& end = ui.Panel("End", frame);
    ui.Focus(end.object(), 600.0f);  // on a landscape screen its card fills the height
    // Opaque and tall enough to cover the board's band, so nothing of the
    // garden shows through or below it.
    ui.Box("Card", end.object(), {360.0f, 600.0f}, {690.0f, 800.0f}, kEndCard);
    canvas.Stats = &ui.Label("Stats", end.object(), "", 34.0f, {360.0f, 445.0f}, {620.0f, 50.0f}, kInk);
    engine::CanvasGroup& success = ui.Panel("Success", end.object());
    ui.Label("Title", success.object(), "DAY COMPLETE!", 52.0f, {360.0f, 380.0f}, {600.0f, 70.0f}, kInk);
    canvas.Next = &ui.MakeButton("Next", success.object(), "Next day", {360.0f, 640.0f}, {320.0f, 100.0f}, kGreenButton);
    // The won day's own lines: the day, its stars and its best score.
    auto& dayEnd = scene.createObject("DayEnd").addComponent<GardenEnd>();
    dayEnd.Day = &ui.Label("Day", success.object(), "", 36.0f, {360.0f, 300.0f}, {400.0f, 50.0f}, kInk);
    for (int i = 0; i < 3; ++i) {
        engine::Text& star = ui.Label("Star" + std::to_string(i), success.object(), "\u2605", 84.0f,
                                      {250.0f + 110.0f * float(i), 515.0f}, {100.0f, 100.0f}, {0.78f, 0.76f, 0.7f, 1.0f});
        star.setOutline(kRim);
        dayEnd.Stars[std::size_t(i)] = &star;
    }
    dayEnd.DayBest = &ui.Label("DayBest", success.object(), "", 28.0f, {360.0f, 575.0f}, {640.0f, 40.0f}, kInk);
    engine::CanvasGroup& fail = ui.Panel("Fail", end.object());
    ui.Label("Title", fail.object(), "NO ROOM LEFT", 52.0f, {360.0f, 380.0f}, {600.0f, 70.0f}, kInk);
    // What a lost day teaches, where the won panel has its stars.
    ui.Label("Tip", fail.object(), "Keep two neighbouring fields free", 30.0f, {360.0f, 560.0f}, {640.0f, 44.0f}, kInk);
    ui.Label("Tip2", fail.object(), "for the pair that comes next", 30.0f, {360.0f, 605.0f}, {640.0f, 44.0f}, kInk);
    engine::CanvasGroup& endScore = ui.Panel("EndScore", end.object());
    ui.Label("Title", endScore.object(), "GARDEN FULL", 52.0f, {360.0f, 380.0f}, {600.0f, 70.0f}, kInk);
    UIGameScore& finalScore = ScoreWidget(ui, endScore.object(), "EndGameScore", {360.0f, 525.0f});
    canvas.Score = finalScore.Label;
    engine::Text& newBest = ui.Label("NewBest", endScore.object(), "New best!", 56.0f, {360.0f, 285.0f}, {600.0f, 70.0f},
                                     {1.0f, 0.8f, 0.2f, 1});
    newBest.setOutline(kRim);
    canvas.NewBest = &newBest;
    // After an endless run the buttons say where they go: again, back to the
    // garden day the player was on, or home.
    canvas.Continue = &ui.MakeButton("Continue", endScore.object(), "Back to day " + std::to_string(GameOptions::Level() + 1),
                                     {360.0f, 770.0f}, {380.0f, 100.0f}, kGreyButton);
    endScore.object().setActive(false);
    canvas.Retry = endless ? &ui.MakeButton("Retry", end.object(), "Play again", {360.0f, 640.0f}, {380.0f, 100.0f}, kGreenButton)
                           : &ui.MakeButton("Retry", end.object(), "Retry", {360.0f, 770.0f}, {320.0f, 100.0f}, kOrangeButton);
    dayEnd.Home = &ui.MakeButton("EndHome", end.object(), "Home", {360.0f, 900.0f}, {endless ? 380.0f : 320.0f, 100.0f}, kGreyButton);
    canvas.End = &end;
    canvas.Fail = &fail;
    canvas.Success = &success;
    canvas.EndScore = &endScore;
    canvas.Menu = &menu;
    canvas.Game = &game;
}

// ------------------------------------------------------------ board, hand and camera

void BuildBoard(Scene& scene, bool endless) {
    Object& board = scene.createObject("Garden");
    auto& garden = board.addComponent<Garden>();
    garden.EndlessMode = endless;
    garden.ExpandMode = endless;
    for (int i = 0; i < kCropColorCount; ++i) {
        if (auto material = CResources::Load<engine::Material>(CropColorPath(i))) garden.Colors.push_back(material);
    }
    auto& background = Mesh(scene, board, "Background", MeshKind::Plane, {0.0f, -0.25f, 0.0f}, glm::vec3(8.0f),
                            Mat("Grass", {0.49f, 0.76f, 0.35f, 1}));
    garden.Background = &background.object();
}

// A marker under a dragged crop: a field without a collider, on a layer the
// board's rays skip. The hand lays it on the board straight below its crop,
// a soft shadow that shows where the crop will land.
engine::Handle<Field> Marker(Scene& scene, Object& parent, const char* name, float x) {
    Object& o = scene.createObject(name, &parent);
    o.setLayer(engine::Layers::IgnoreRaycast);
    o.transform().setLocalPosition({x, -0.05f, 0.0f});
    Mesh(scene, o, "Ring", MeshKind::Cylinder, {0, 0, 0}, {0.78f, 0.02f, 0.78f}, Mat("Marker", {0.16f, 0.1f, 0.04f, 0.45f}));
    return engine::Handle<Field>(&o.addComponent<Field>());
}

Object& PreviewPiece(Scene& scene, Object& parent, const char* name, float x) {
    auto& piece = Mesh(scene, parent, name, MeshKind::Sphere, {x, 0.0f, 0.0f}, glm::vec3(0.34f), Mat("Preview", {1, 1, 1, 1}));
    auto& mark = Mesh(scene, piece.object(), "Mark", MeshKind::Custom, {0, 0.9f, 0}, glm::vec3(0.7f), Mat("Mark", {1, 1, 1, 0.95f}));
    mark.setEnabled(false);  // shown once the piece wears one of the board's colours
    mark.object().addComponent<CropMark>().Source = engine::Handle<engine::Renderer>(&piece);
    return piece.object();
}

void BuildHandArea(Scene& scene, Object& board) {
    Object& area = scene.createObject("HandArea");
    area.transform().setPosition({0.0f, 0.3f, -4.0f});
    auto& layout = scene.createObject("Layout").addComponent<GardenLayout>();
    layout.HandArea = &area;

    // Side pieces frame the pair at rest.
    auto wood = Mat("Wood", {0.62f, 0.45f, 0.28f, 1});
    Object& aLeft = Mesh(scene, area, "ALeft", MeshKind::RoundedBox, {-1.1f, -0.2f, 0.0f}, {0.16f, 0.14f, 0.8f}, wood).object();
    Object& aRight = Mesh(scene, area, "ARight", MeshKind::RoundedBox, {1.1f, -0.2f, 0.0f}, {0.16f, 0.14f, 0.8f}, wood).object();
    aLeft.setLayer(engine::Layers::IgnoreRaycast);
    aRight.setLayer(engine::Layers::IgnoreRaycast);

    // Bottom turns on a tap and carries the hand.
    Object& bottom = scene.createObject("Bottom", &area);
    Object& handObject = scene.createObject("Hand", &bottom);
    handObject.setLayer(engine::Layers::IgnoreRaycast);  // the board's rays pass the hand's own collider
    auto& grip = handObject.addComponent<engine::BoxCollider>();
    grip.setSize({2.6f, 0.8f, 1.4f});
    auto& tap = handObject.addComponent<engine::AudioSource>();
    tap.setClip(CResources::Load<engine::AudioClip>("Audio/Tap"));

    Object& next = scene.createObject("Next", &area);
    next.transform().setLocalPosition({1.75f, 0.0f, -0.2f});
    auto& preview = next.addComponent<HandNext>();
    preview.A = &PreviewPiece(scene, next, "A", -0.2f);
    preview.B = &PreviewPiece(scene, next, "B", 0.2f);

    Object& bombObject = scene.createObject("Bomb", &area);
    bombObject.setLayer(engine::Layers::IgnoreRaycast);
    bombObject.transform().setLocalPosition({-1.8f, 0.1f, -0.2f});
    Mesh(scene, bombObject, "Body", MeshKind::Sphere, {0, 0, 0}, glm::vec3(0.7f), Mat("Bomb", {0.18f, 0.18f, 0.22f, 1}));
    Mesh(scene, bombObject, "Fuse", MeshKind::Cylinder, {0, 0.42f, 0}, {0.08f, 0.25f, 0.08f}, Mat("Fuse", {0.85f, 0.6f, 0.2f, 1}));
    bombObject.addComponent<engine::SphereCollider>().setRadius(0.5f);
    Object& fx = scene.createObject("FX", &bombObject);
    auto& sparks = fx.addComponent<engine::ParticleSystem>();
    sparks.settings().kind = engine::ParticleSystem::Kind::Sparkle;
    sparks.settings().loop = true;
    sparks.settings().ratePerSecond = 20.0f;
    auto& bomb = bombObject.addComponent<HandBomb>();
    bomb.FX = &fx;

    Object& lock = scene.createObject("BombUnlock", &area);
    lock.transform().setLocalPosition({-1.8f, 0.0f, -0.2f});
    // A padlock that reads as one: a brass body with a keyhole under a steel
    // shackle, stood up towards the camera so the shackle shows from above.
    lock.transform().setLocalEulerAngles({75.0f, 0.0f, 0.0f});
    auto brass = Mat("Lock", {0.86f, 0.66f, 0.22f, 1});
    auto steel = Mat("Shackle", {0.72f, 0.74f, 0.78f, 1});
    Mesh(scene, lock, "Padlock", MeshKind::RoundedBox, {0, 0, 0}, {0.55f, 0.42f, 0.3f}, brass);
    Mesh(scene, lock, "ShackleL", MeshKind::Box, {-0.17f, 0.32f, 0.0f}, {0.07f, 0.3f, 0.07f}, steel);
    Mesh(scene, lock, "ShackleR", MeshKind::Box, {0.17f, 0.32f, 0.0f}, {0.07f, 0.3f, 0.07f}, steel);
    Mesh(scene, lock, "ShackleTop", MeshKind::Box, {0.0f, 0.47f, 0.0f}, {0.41f, 0.07f, 0.07f}, steel);
    Mesh(scene, lock, "Keyhole", MeshKind::Cylinder, {0.0f, 0.05f, -0.16f}, {0.09f, 0.02f, 0.09f}, Mat("Keyhole", {0.2f, 0.12f, 0.05f, 1}))
        .transform()
        .setLocalEulerAngles({90.0f, 0.0f, 0.0f});

    auto& hand = handObject.addComponent<Hand>();
    hand.Bottom = &bottom;
    hand.Next = &preview;
    hand.Bomb = &bombObject;
    hand.BombUnlock = &lock;
    hand.Left = Marker(scene, handObject, "Left", -0.625f);
    hand.Right = Marker(scene, handObject, "Right", 0.625f);
    hand.ALeft = &aLeft;
    hand.ARight = &aRight;
    (void)board;
}

void BuildCamera(Scene& scene, Object& focus) {
    Object& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<engine::Camera>();
    cameraObject.addComponent<engine::CameraBrain>();
    cameraObject.addComponent<CameraShake>();  // after the brain: it nudges what the brain placed

    Object& groupObject = scene.createObject("TargetGroup");
    auto& group = groupObject.addComponent<engine::CameraTargetGroup>();
    group.addMember(focus, 1.0f, 2.8f);

    Object& rig = scene.createObject("CM vcam");
    auto& vcam = rig.addComponent<engine::VirtualCamera>();
    vcam.setTargetGroup(&group);
    vcam.setFramingFit(engine::VirtualCamera::FramingFit::Narrower);
    // A tall phone frames its own width, so the bomb and the next pair beside
    // the hand stay on screen; landscape keeps the portrait's framing, the
    // cards and buttons standing beside the board.
    rig.addComponent<ScreenShapeFraming>().Widest = engine::kReferenceScreen.x / engine::kReferenceScreen.y;
    // The board's radii (2.8 for 3 x 3 up to 3.6 for 6 x 6 and 7 x 7) zoom as
    // they are up to 5 x 5; at 3.6 the view opens enough for a 7 x 7 board to
    // fit the portrait width.
    vcam.setFramingCurve({{2.8f, 2.5f}, {3.0f, 3.0f}, {3.3f, 3.2f}, {3.6f, 4.3f}});
    // The camera frames the hand area low on the screen, so the hand rests
    // in the bottom band whatever the board's size, and the board above it.
    vcam.setScreenOffset({0.0f, -0.8f});
    rig.addComponent<engine::CameraFollow>().setFollowOffset({0.0f, 3.1f, -1.0f});
    // A gentle tilt with the phone; the offset is in follow-offset units (the
    // offset's length is about 3.3, so 0.4 turns the view by a few degrees).
    auto& gyro = rig.addComponent<GyroCameraOffset>();
    gyro.Power = 0.4f;
    gyro.Speed = 1.0f;
}

}  // namespace

void BuildCropScene(Scene& scene, bool endless) {
    // Level flags outlive scene loads; every loaded level starts idle.
    GameBase::ResetGame();
    RegisterCropAssets(scene.engine().resources());

    scene.createObject("Selector").addComponent<engine::Selector>().layers = engine::kAllLayers;
    scene.createObject("LogConsole").addComponent<engine::LogConsole>();
    BuildBoard(scene, endless);
    Object& board = *scene.findIncludingInactive("Garden");
    BuildHandArea(scene, board);
    BuildCamera(scene, *scene.findIncludingInactive("HandArea"));
    BuildCanvas(scene, endless);
    UIPauseMenu::Add(scene, {.Style = UIPauseMenu::Kind::Pause, .OnlyDuringLevel = true});
}

void RegisterCropScenes(engine::Engine& engine) {
    engine.registerScene(kCropScene, [](Scene& scene) { BuildCropScene(scene, false); });
    engine.registerScene(kCropEndlessScene, [](Scene& scene) { BuildCropScene(scene, true); });
}
