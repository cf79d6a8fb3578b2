#include "garden/CropMark.h"

#include "core/GameOptions.h"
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
}

void CropMark::FollowCount() {
    const ::Crop* crop = Crop.get();
    if (!crop || crop->Count == _shownCount) return;
    _shownCount = crop->Count;
    // A popping crop (count 0) keeps its mark where it was while it shrinks.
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
