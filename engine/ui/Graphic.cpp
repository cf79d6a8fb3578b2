/*
 * Works out what a graphic draws with: its colour faded by the groups above, its canvas, and one
 * default material created on first use and then shared.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

Color Graphic::drawColor() const {
    Color c = color_;
    c.a *= CanvasGroup::effectiveAlpha(object());
    return c;
}

const std::shared_ptr<Material>& Graphic::defaultMaterial() {
    static const std::shared_ptr<Material> material = std::make_shared<Material>("UI/Default");
    return material;
}

Canvas* Graphic::canvas() const { return object().getComponentInParent<Canvas>(); }

}  // namespace engine
