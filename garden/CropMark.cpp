#include "garden/CropMark.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/GameOptions.h"
#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "garden/Crop.h"
#include "garden/Garden.h"

const char* CropMark::ShapeFor(int color) {
    static const char* const kShapes[] = {"disc", "triangle", "square", "diamond", "star", "cross"};
    return kShapes[((color % 6) + 6) % 6];
}

void CropMark::onCreate() { _renderer = getComponent<engine::MeshRenderer>(); }

void CropMark::onLateUpdate() {
    FollowColor();
    FollowCount();
    FaceCamera();
}

void CropMark::FaceCamera() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // Flat marks face +y with their top towards +z: turned a quarter about x
    // and then as the camera is, they face it with their top up on screen.
    const glm::quat cameraRotation = camera->transform().rotation();
    const glm::quat facing = cameraRotation * glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
    const ::Crop* crop = Crop.get();
    engine::Transform* parent = transform().parent();
    if (!crop || !parent || _shownCount < 1 || std::size_t(_shownCount) > Depths.size()) {
        transform().setRotation(facing);
        return;
    }
    const glm::vec3 foot = parent->transformPoint({0.0f, Heights[std::size_t(_shownCount - 1)], 0.0f});
    const glm::vec3 toCamera = glm::normalize(camera->transform().position() - foot);
    const float depth = Depths[std::size_t(_shownCount - 1)] * parent->lossyScale().x;
    transform().setPositionAndRotation(foot + toCamera * depth, facing);
}

void CropMark::FollowCount() {
    const ::Crop* crop = Crop.get();
    if (!crop || crop->Count == _shownCount) return;
    _shownCount = crop->Count;
    // A popping crop (count 0) keeps its mark where it was while it bursts.
    if (crop->Count < 1 || std::size_t(crop->Count) > Heights.size()) return;
    glm::vec3 p = transform().localPosition();
    p.y = Heights[std::size_t(crop->Count - 1)];
    transform().setLocalPosition(p);
}

void CropMark::FollowColor() {
    const engine::Renderer* source = Source.get();
    engine::MeshRenderer* renderer = _renderer.get();
    const Garden* garden = Garden::_instance.get();
    if (!source || !renderer || !garden) return;
    const auto& material = source->sharedMaterial();
    const bool shapes = GameOptions::Shapes();
    if (material.get() == _shownMaterial && shapes == _shapesShown) return;
    _shownMaterial = material.get();
    _shapesShown = shapes;
    if (!shapes) {  // the player turned the marks off in the settings
        renderer->setEnabled(false);
        return;
    }
    for (std::size_t i = 0; i < garden->Colors.size(); ++i) {
        if (garden->Colors[i] == material) {
            renderer->setShapeId(ShapeFor(int(i)));
            renderer->setEnabled(true);
            return;
        }
    }
    renderer->setEnabled(false);  // not one of the board's colours: no mark
}
