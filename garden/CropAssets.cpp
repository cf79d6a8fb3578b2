#include "garden/CropAssets.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "garden/Crop.h"
#include "garden/CropMark.h"
#include "garden/Field.h"
#include "ui/UIBillboard.h"
#include "ui/UIPoints.h"
#include "ui/UIWorldSpaceOverlay.h"

namespace {

using engine::MeshKind;
using engine::Object;
using engine::Scene;

struct Palette {
    std::shared_ptr<engine::Material> soil = std::make_shared<engine::Material>("Soil", engine::Color(0.55f, 0.36f, 0.2f, 1));
    std::shared_ptr<engine::Material> mark = std::make_shared<engine::Material>("Mark", engine::Color(1, 1, 1, 0.95f));
};

const Palette& Shared() {
    static const Palette palette;
    return palette;
}

// A child with one procedural mesh.
engine::MeshRenderer& Part(Scene& scene, Object& parent, std::string name, MeshKind mesh, glm::vec3 position,
                           glm::vec3 scale, std::shared_ptr<engine::Material> material) {
    Object& part = scene.createObject(std::move(name), &parent);
    part.transform().setLocalPosition(position);
    part.transform().setLocalScale(scale);
    auto& renderer = part.addComponent<engine::MeshRenderer>();
    renderer.setMesh(mesh);
    renderer.setSharedMaterial(std::move(material));
    return renderer;
}

Object& BuildField(Scene& scene) {
    Object& root = scene.createObject("Field");
    root.transform().setLocalScale(glm::vec3(0.8f));  // a free field rests a little smaller
    auto& collider = root.addComponent<engine::BoxCollider>();
    collider.setSize({1.2f, 0.25f, 1.2f});
    // The root's own renderer is switched off by the field; the tile is a child.
    auto& own = root.addComponent<engine::MeshRenderer>();
    own.setMesh(MeshKind::Box);
    own.setSharedMaterial(Shared().soil);
    Part(scene, root, "Tile", MeshKind::RoundedBox, {0.0f, 0.0f, 0.0f}, {1.15f, 0.2f, 1.15f}, Shared().soil);
    root.addComponent<Field>();
    return root;
}

// Six growth views that differ in shape, not only in size: sprout, bush,
// fruit, big boxy fruit, crowned fruit, golden drum.
Object& BuildCrop(Scene& scene) {
    Object& root = scene.createObject("Crop");
    Object& colored = scene.createObject("Root", &root);
    auto material = Shared().soil;  // replaced by the colour as soon as the crop is coloured
    std::vector<engine::Handle<Object>> views;
    auto view = [&](int count) -> Object& {
        Object& v = scene.createObject("View" + std::to_string(count), &colored);
        views.emplace_back(&v);
        return v;
    };
    Object& sprout = view(1);
    Part(scene, sprout, "Stem", MeshKind::Cylinder, {0, 0.17f, 0}, {0.1f, 0.34f, 0.1f}, material);
    Part(scene, sprout, "Leaf", MeshKind::Sphere, {0, 0.36f, 0}, {0.5f, 0.2f, 0.5f}, material);
    Object& bush = view(2);
    Part(scene, bush, "Bush", MeshKind::Sphere, {0, 0.24f, 0}, {0.66f, 0.46f, 0.66f}, material);
    Object& fruit = view(3);
    auto& body = Part(scene, fruit, "Fruit", MeshKind::Sphere, {0, 0.33f, 0}, glm::vec3(0.66f), material);
    Object& big = view(4);
    Part(scene, big, "BigFruit", MeshKind::RoundedBox, {0, 0.36f, 0}, {0.78f, 0.7f, 0.78f}, material);
    Object& crowned = view(5);
    Part(scene, crowned, "Fruit", MeshKind::Sphere, {0, 0.38f, 0}, glm::vec3(0.76f), material);
    for (int i = 0; i < 3; ++i) {
        const float a = glm::radians(120.0f * float(i));
        Part(scene, crowned, "Crown" + std::to_string(i), MeshKind::Sphere,
             {0.2f * std::cos(a), 0.82f, 0.2f * std::sin(a)}, glm::vec3(0.18f), material);
    }
    Object& golden = view(6);
    Part(scene, golden, "Drum", MeshKind::Cylinder, {0, 0.32f, 0}, {0.86f, 0.64f, 0.86f}, material);
    Part(scene, golden, "Top", MeshKind::Sphere, {0, 0.7f, 0}, glm::vec3(0.3f), material);

    auto& markRenderer = Part(scene, root, "Mark", MeshKind::Custom, {0, 0.48f, 0}, glm::vec3(0.3f), Shared().mark);
    markRenderer.setShapeId(CropMark::ShapeFor(0));
    auto& crop = root.addComponent<Crop>();
    crop.Root = &colored;
    crop.Views = std::move(views);

    auto& mark = markRenderer.object().addComponent<CropMark>();
    mark.Source = engine::Handle<engine::Renderer>(&body);
    mark.Crop = &crop;
    mark.Heights = {0.48f, 0.49f, 0.68f, 0.73f, 0.8f, 0.87f};  // just above each view's top
    return root;
}

Object& BuildPoints(Scene& scene) {
    Object& root = scene.createObject("Points");
    root.transform().setLocalScale(glm::vec3(0.01f));  // 100 canvas units to a world unit
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.setRenderMode(engine::Canvas::RenderMode::WorldSpace);
    auto& rect = root.addComponent<engine::RectTransform>();
    rect.setSizeDelta({160.0f, 80.0f});
    auto& group = root.addComponent<engine::CanvasGroup>();
    Object& labelObject = scene.createObject("Label", &root);
    auto& labelRect = labelObject.addComponent<engine::RectTransform>();
    labelRect.setAnchors({0, 0}, {1, 1});
    labelRect.setSizeDelta({0, 0});
    auto& label = labelObject.addComponent<engine::Text>();
    label.setFontSize(64.0f);
    label.setShadow(true);
    root.addComponent<UIBillboard>();  // readable from the board camera's steep angle
    root.addComponent<UIWorldSpaceOverlay>();  // over the crops it rises from
    auto& points = root.addComponent<UIPoints>();
    points.Label = &label;
    points.Canvas = &group;
    return root;
}

Object& BuildEffect(Scene& scene, const char* name, engine::ParticleSystem::Kind kind, int count, float lifetime,
                    float speed, float size, float seconds) {
    Object& root = scene.createObject(name);
    auto& ps = root.addComponent<engine::ParticleSystem>();
    auto& s = ps.settings();
    s.kind = kind;
    s.burstCount = count;
    s.lifetime = lifetime;
    s.speed = speed;
    s.size = size;
    if (kind == engine::ParticleSystem::Kind::Confetti) {
        s.palette = {{0.23f, 0.48f, 0.84f, 1}, {0.95f, 0.76f, 0.19f, 1}, {0.88f, 0.28f, 0.24f, 1},
                     {0.94f, 0.55f, 0.71f, 1}, {0.35f, 0.72f, 0.36f, 1}, {0.24f, 0.76f, 0.8f, 1}};
    }
    root.destroy(seconds);
    return root;
}

// The win's confetti is placed at the camera itself; chips bursting from the
// lens would fill the screen, so the burst sits a little way down the view
// (the root keeps the world's axes, and the board camera looks down and ahead)
// and the chips fall across the board.
Object& BuildFinalConfetti(Scene& scene) {
    Object& root = scene.createObject("FinalConfetti");
    Object& burst = BuildEffect(scene, "Burst", engine::ParticleSystem::Kind::Confetti, 120, 2.5f, 3.5f, 0.07f, 4.0f);
    burst.transform().setParent(&root.transform(), false);
    burst.transform().setLocalPosition({0.0f, -2.4f, 0.8f});
    root.destroy(4.0f);
    return root;
}

}  // namespace

const char* CropColorPath(int color) {
    static const char* const kPaths[kCropColorCount] = {"Crop/Colors/Blue", "Crop/Colors/Yellow", "Crop/Colors/Red",
                                                        "Crop/Colors/Pink", "Crop/Colors/Green", "Crop/Colors/Cyan"};
    return kPaths[((color % kCropColorCount) + kCropColorCount) % kCropColorCount];
}

void RegisterCropAssets(engine::Resources& resources) {
    static const struct {
        const char* name;
        engine::Color color;
    } kColors[kCropColorCount] = {
        {"Blue", {0x3A / 255.0f, 0x7B / 255.0f, 0xD5 / 255.0f, 1}},  {"Yellow", {0xF2 / 255.0f, 0xC2 / 255.0f, 0x30 / 255.0f, 1}},
        {"Red", {0xE0 / 255.0f, 0x48 / 255.0f, 0x3E / 255.0f, 1}},   {"Pink", {0xF0 / 255.0f, 0x8C / 255.0f, 0xB5 / 255.0f, 1}},
        {"Green", {0x58 / 255.0f, 0xB8 / 255.0f, 0x5C / 255.0f, 1}}, {"Cyan", {0x3C / 255.0f, 0xC3 / 255.0f, 0xCC / 255.0f, 1}},
    };
    for (int i = 0; i < kCropColorCount; ++i) {
        resources.add(CropColorPath(i), std::make_shared<engine::Material>(kColors[i].name, kColors[i].color));
    }
    using Kind = engine::ParticleSystem::Kind;
    resources.addTemplate("Crop/Field", BuildField);
    resources.addTemplate("Crop/CropSquare", BuildCrop);
    resources.addTemplate("Crop/Points", BuildPoints);
    resources.addTemplate("FX/Buff", [](Scene& s) -> Object& { return BuildEffect(s, "Buff", Kind::Sparkle, 14, 0.7f, 1.5f, 0.12f, 1.2f); });
    resources.addTemplate("FX/Ink", [](Scene& s) -> Object& { return BuildEffect(s, "Ink", Kind::InkSplash, 18, 0.8f, 2.5f, 0.22f, 1.5f); });
    resources.addTemplate("FX/ConfettiBlast", [](Scene& s) -> Object& { return BuildEffect(s, "ConfettiBlast", Kind::Confetti, 40, 1.2f, 4.0f, 0.14f, 2.0f); });
    resources.addTemplate("FX/FinalConfetti", BuildFinalConfetti);

    // The hand's tap: a short soft tick, synthesised by the audio output.
    engine::AudioClip::Synth tick;
    tick.wave = engine::AudioClip::Wave::Sine;
    tick.frequency = 880.0f;
    tick.endFrequency = 620.0f;
    tick.duration = 0.08f;
    tick.volume = 0.4f;
    tick.attack = 0.004f;
    tick.release = 0.04f;
    resources.add("Audio/Tap", std::make_shared<engine::AudioClip>(engine::AudioClip::fromSynth("Tap", tick)));
}
