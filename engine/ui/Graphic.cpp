#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

Color Graphic::drawColor() const {
    Color c = color_;
    c.a *= CanvasGroup::effectiveAlpha(object());
    return c;
}

Canvas* Graphic::canvas() const { return object().getComponentInParent<Canvas>(); }

}  // namespace engine
