#include "garden/CropAssets.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synthesizer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "garden/Crop.h"
#include "garden/CropMark.h"
#include "garden/CropSounds.h"
#include "garden/Field.h"
#include "ui/SharedEffects.h"
#include "ui/UIBillboard.h"
#include "ui/UIPoints.h"
#include "ui/UIWorldSpaceOverlay.h"

namespace {

using engine::MeshKind;
using engine::Object;
using engine::Scene;

struct Palette {
    std::shared_ptr<engine::Material> soil = std::make_shared<engine::Material>("Soil", engine::Color(0.55f, 0.36f, 0.2f, 1));
    // Opaque: marks of one shape then draw as one batch; a see-through one each draws alone.
    std::shared_ptr<engine::Material> mark = std::make_shared<engine::Material>("Mark", engine::Color(0.97f, 0.97f, 0.95f, 1));
    std::shared_ptr<engine::Material> leaf = std::make_shared<engine::Material>("Leaf", engine::Color(0.2f, 0.47f, 0.18f, 1));
    std::shared_ptr<engine::Material> gold = std::make_shared<engine::Material>("Gold", engine::Color(1.0f, 0.8f, 0.28f, 1));
    std::shared_ptr<engine::Material> outline = std::make_shared<engine::Material>("Outline", engine::Color(1.0f, 0.98f, 0.82f, 1));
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
    // A bright frame round the tile while it is the landing of the dragged
    // pair; shown by the field, and wide enough to show round a crop.
    Object& outline = scene.createObject("Outline", &root);
    for (int side = 0; side < 4; ++side) {
        const float s = side % 2 == 0 ? 1.0f : -1.0f;
        const bool alongX = side < 2;
        const glm::vec3 at = alongX ? glm::vec3(0.0f, 0.12f, 0.56f * s) : glm::vec3(0.56f * s, 0.12f, 0.0f);
        const glm::vec3 size = alongX ? glm::vec3(1.24f, 0.06f, 0.12f) : glm::vec3(0.12f, 0.06f, 1.24f);
        Part(scene, outline, "Edge" + std::to_string(side), MeshKind::Box, at, size, Shared().outline);
    }
    root.addComponent<Field>();
    return root;
}

// A part drawn with one of the window's named shapes ("Bead", "Cone").
engine::MeshRenderer& Shaped(Scene& scene, Object& parent, std::string name, const char* shape, glm::vec3 position,
                             glm::vec3 scale, std::shared_ptr<engine::Material> material) {
    auto& renderer = Part(scene, parent, std::move(name), MeshKind::Custom, position, scale, std::move(material));
    renderer.setShapeId(shape);
    return renderer;
}

glm::quat Tilt(float yawDegrees, float pitchDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(0, 0, 1));
}

// Leaves fanned around the top of a body: flattened beads tipped outwards.
void Leaves(Scene& scene, Object& view, int count, float y, float length, float tipDegrees,
            const std::shared_ptr<engine::Material>& leaf) {
    for (int i = 0; i < count; ++i) {
        const float yaw = 360.0f * float(i) / float(count) + 30.0f;
        const glm::quat turn = Tilt(yaw, tipDegrees);
        auto& r = Shaped(scene, view, "Leaf" + std::to_string(i), "Bead", turn * glm::vec3(length * 0.45f, 0, 0) + glm::vec3(0, y, 0),
                         {length, 0.05f, length * 0.42f}, leaf);
        r.transform().setLocalRotation(turn);
    }
}

// A ring of gold points on top of a body.
void Crown(Scene& scene, Object& view, float y, float radius, const std::shared_ptr<engine::Material>& gold) {
    Part(scene, view, "Band", MeshKind::Cylinder, {0, y, 0}, {radius * 2.0f, 0.09f, radius * 2.0f}, gold);
    for (int i = 0; i < 4; ++i) {
        const float a = glm::radians(90.0f * float(i) + 45.0f);
        Shaped(scene, view, "Point" + std::to_string(i), "Cone", {radius * 0.8f * std::cos(a), y + 0.11f, radius * 0.8f * std::sin(a)},
               {0.1f, 0.16f, 0.1f}, gold);
    }
}

// Six growth views that differ in shape, so a stage reads without comparing
// sizes: a seedling, a young plant, the ripe crop, a big lobed one, a crowned
// one and a golden one. The body takes the crop's colour; leaves and gold
// trim keep theirs. Few parts per view, all of shared meshes.
Object& BuildCrop(Scene& scene) {
    Object& root = scene.createObject("Crop");
    Object& colored = scene.createObject("Root", &root);
    auto tint = Shared().soil;  // replaced by the colour as soon as the crop is coloured
    const auto& leaf = Shared().leaf;
    const auto& gold = Shared().gold;
    std::vector<engine::Handle<Object>> views;
    std::vector<engine::Handle<engine::Renderer>> tinted;
    auto view = [&](int count) -> Object& {
        Object& v = scene.createObject("View" + std::to_string(count), &colored);
        views.emplace_back(&v);
        return v;
    };
    auto body = [&](Object& v, const char* shape, glm::vec3 at, glm::vec3 size) -> engine::MeshRenderer& {
        auto& r = Shaped(scene, v, "Body", shape, at, size, tint);
        tinted.emplace_back(&r);
        return r;
    };

    Object& seedling = view(1);
    auto& seed = body(seedling, "Sphere", {0, 0.17f, 0}, {0.56f, 0.36f, 0.56f});
    Part(scene, seedling, "Stem", MeshKind::Cylinder, {0, 0.42f, 0}, {0.05f, 0.2f, 0.05f}, leaf);
    Leaves(scene, seedling, 2, 0.52f, 0.18f, 30.0f, leaf);

    // A young plant: a bud in a rosette of broad leaves.
    Object& young = view(2);
    body(young, "Sphere", {0, 0.22f, 0}, {0.46f, 0.44f, 0.46f});
    Leaves(scene, young, 5, 0.12f, 0.46f, 8.0f, leaf);

    Object& ripe = view(3);
    body(ripe, "Sphere", {0, 0.33f, 0}, glm::vec3(0.68f));
    Leaves(scene, ripe, 4, 0.66f, 0.26f, 12.0f, leaf);
    Part(scene, ripe, "Stalk", MeshKind::Cylinder, {0, 0.72f, 0}, {0.05f, 0.1f, 0.05f}, leaf);

    Object& big = view(4);
    body(big, "Sphere", {0, 0.34f, 0}, {0.8f, 0.66f, 0.8f});
    for (int i = 0; i < 4; ++i) {
        const float a = glm::radians(90.0f * float(i));
        body(big, "Bead", {0.26f * std::cos(a), 0.3f, 0.26f * std::sin(a)}, {0.46f, 0.56f, 0.46f});
    }
    Shaped(scene, big, "Stalk", "Cone", {0, 0.72f, 0}, {0.14f, 0.2f, 0.14f}, leaf);

    Object& crowned = view(5);
    body(crowned, "Sphere", {0, 0.36f, 0}, glm::vec3(0.74f));
    Crown(scene, crowned, 0.72f, 0.2f, gold);

    Object& golden = view(6);
    Part(scene, golden, "Gold", MeshKind::Sphere, {0, 0.38f, 0}, glm::vec3(0.78f), gold);
    body(golden, "Cylinder", {0, 0.36f, 0}, {0.83f, 0.18f, 0.83f});
    Crown(scene, golden, 0.76f, 0.22f, gold);
    Shaped(scene, golden, "Gem", "Bead", {0, 0.96f, 0}, glm::vec3(0.14f), tint).object();
    tinted.emplace_back(golden.transform().findChild("Gem")->object().getComponent<engine::Renderer>());

    auto& markRenderer = Part(scene, root, "Mark", MeshKind::Custom, {0, 0.15f, 0}, glm::vec3(0.26f), Shared().mark);
    markRenderer.setShapeId(CropMark::ShapeFor(0));
    auto& crop = root.addComponent<Crop>();
    crop.Root = &colored;
    crop.Views = std::move(views);
    crop.Tinted = std::move(tinted);

    auto& mark = markRenderer.object().addComponent<CropMark>();
    mark.Source = engine::Handle<engine::Renderer>(&seed);
    mark.Crop = &crop;
    // The badge sits on the front of each view's body, a hair outside it.
    mark.Heights = {0.15f, 0.22f, 0.33f, 0.34f, 0.36f, 0.36f};
    mark.Depths = {0.52f, 0.3f, 0.5f, 0.52f, 0.5f, 0.52f};  // in front of the leaves and crowns on top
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
    resources.addTemplate("FX/Buff", [](Scene& s) -> Object& { return BuildParticleBurst(s, "Buff", Kind::Sparkle, 14, 0.7f, 1.5f, 0.12f, 1.2f); });
    resources.addTemplate("FX/ConfettiBlast", [](Scene& s) -> Object& { return BuildParticleBurst(s, "ConfettiBlast", Kind::Confetti, 40, 1.2f, 4.0f, 0.14f, 2.0f); });
    RegisterSharedEffects(resources);  // the pop's ink and the win's confetti

    // The hand's tap: the pair's turn, rendered once by the synthesizer.
    static const auto tap = std::make_shared<engine::AudioClip>(engine::Synthesizer::clip("Tap", CropTurnTones()));
    resources.add("Audio/Tap", tap);
    RegisterCropSounds();
}
