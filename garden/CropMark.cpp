#include "garden/CropMark.h"

#include "engine/MeshRenderer.h"
#include "garden/Garden.h"

const char* CropMark::ShapeFor(int color) {
    static const char* const kShapes[] = {"disc", "triangle", "square", "diamond", "star", "cross"};
    return kShapes[((color % 6) + 6) % 6];
}

void CropMark::onCreate() { _renderer = getComponent<engine::MeshRenderer>(); }

void CropMark::onLateUpdate() {
    const engine::Renderer* source = Source.get();
    engine::MeshRenderer* renderer = _renderer.get();
    const Garden* garden = Garden::_instance.get();
    if (!source || !renderer || !garden) return;
    const auto& material = source->sharedMaterial();
    if (material.get() == _shownMaterial) return;
    _shownMaterial = material.get();
    for (std::size_t i = 0; i < garden->Colors.size(); ++i) {
        if (garden->Colors[i] == material) {
            renderer->setShapeId(ShapeFor(int(i)));
            renderer->setEnabled(true);
            return;
        }
    }
    renderer->setEnabled(false);  // not one of the board's colours: no mark
}
