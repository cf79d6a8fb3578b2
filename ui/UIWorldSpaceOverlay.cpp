/*
 * Runs once at start, settling the list of graphics first, then moving each one that has a
 * material onto a clone, so the source's own depth test stays unchanged.
 */
#include "ui/UIWorldSpaceOverlay.h"

#include "engine/ui/Graphic.h"

void UIWorldSpaceOverlay::onStart() {
    if (uiElementsToApplyTo.empty()) {
        for (engine::Graphic* graphic : object().getComponentsInChildren<engine::Graphic>()) {
            uiElementsToApplyTo.emplace_back(graphic);
        }
    }
    for (const engine::Handle<engine::Graphic>& handle : uiElementsToApplyTo) {
        engine::Graphic* graphic = handle.get();
        if (!graphic) continue;
        const std::shared_ptr<engine::Material> source = graphic->materialForRendering();
        if (!source) continue;
        // Indexing inserts a null entry for a source not met before, so three graphics on one
        // material cause one clone.
        std::shared_ptr<engine::Material>& copy = materialMappings[source];
        if (!copy) copy = source->clone();
        copy->setInt(engine::kDepthTestModeProperty, static_cast<int>(desiredUIComparison));
        graphic->setMaterial(copy);
    }
}
