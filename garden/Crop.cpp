#include "garden/Crop.h"

#include "engine/render/Renderer.h"
#include "garden/Garden.h"

void Crop::onCreate() {
    // Only active renderers take the colour: the template keeps every view
    // active until the first start hides all but the current one.
    _renderers.clear();
    if (!Tinted.empty()) {
        _renderers = Tinted;
        return;
    }
    if (engine::Object* root = Root.get()) {
        for (engine::Renderer* r : root->getComponentsInChildren<engine::Renderer>()) _renderers.emplace_back(r);
    }
}

void Crop::onStart() { UpdateCount(); }

void Crop::UpdateCount() {
    for (std::size_t i = 0; i < Views.size(); ++i) {
        if (engine::Object* view = Views[i].get()) view->setActive(Count == int(i) + 1);
    }
}

void Crop::SetColor(int c, std::shared_ptr<engine::Material> m) {
    material = std::move(m);
    color = c;
    if (!Custom) {
        for (auto& handle : _renderers) {
            if (engine::Renderer* r = handle.get()) r->setSharedMaterial(material);
        }
    }
    UpdateCount();
}

void Crop::SetColor(int c) {
    Garden* garden = Garden::_instance.get();
    SetColor(c, garden ? garden->GetColorMaterial(c) : nullptr);
}
