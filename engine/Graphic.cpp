/*
 * Multiplies a graphic's alpha by its canvas groups' effective alpha and looks up its canvas.
 */
#include "engine/Graphic.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"

namespace engine {

Color Graphic::drawColor() const {
    Color c = color_;
    c.a *= CanvasGroup::effectiveAlpha(object());
    return c;
}

Canvas* Graphic::canvas() const { return object().getComponentInParent<Canvas>(); }

}  // namespace engine
