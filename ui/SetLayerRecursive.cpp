/*
 * Walks the object's transform tree once at start; children attached later are not visited.
 */
#include "ui/SetLayerRecursive.h"

namespace {

void SetLayer(engine::Object& object, int layer) {
    object.setLayer(layer);
    for (engine::Transform* child : object.transform().children()) SetLayer(child->object(), layer);
}

}  // namespace

void SetLayerRecursive::onStart() { SetLayer(object(), object().layer()); }
