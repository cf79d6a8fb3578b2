/*
 * Registers enabled canvases and converts between screen pixels and canvas units. The scale factor
 * is pixels per unit, and the canvas size is the screen divided by it, so both must be asked with
 * the same screen size to agree.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
EnabledSet<Canvas>& registry() {
    static EnabledSet<Canvas> canvases;
    return canvases;
}
}  // namespace

Canvas::~Canvas() { registry().remove(this); }

void Canvas::onEnable() { registry().add(this); }

void Canvas::onDisable() { registry().remove(this); }

const std::vector<Canvas*>& Canvas::enabledCanvases() { return registry().items(); }

void Canvas::setReferenceResolution(glm::vec2 size) {
    // The negated comparisons also refuse NaN, which fails every comparison. A side of at least 1
    // keeps the divisions in scaleFactor away from zero.
    if (!(size.x >= 1.0f) || !(size.y >= 1.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        logError("Canvas::setReferenceResolution: refused " + std::to_string(size.x) + " x " + std::to_string(size.y));
        return;
    }
    reference_ = size;
}

float Canvas::scaleFactor(glm::vec2 screenSize) const {
    if (renderMode_ == RenderMode::WorldSpace) return 1.0f;
    switch (scaleMode_) {
        // For a 720 x 1280 reference on a 1440 x 1920 screen this is min(2, 1.5) = 1.5, and size()
        // then gives 960 x 1280 units.
        case ScaleMode::FitReference: return std::min(screenSize.x / reference_.x, screenSize.y / reference_.y);
        case ScaleMode::MatchHeight: return screenSize.y / reference_.y;
        case ScaleMode::ConstantPixelSize: return 1.0f;
        case ScaleMode::FitTurnedReference: return Screen::pixelsPerReferencePixel(screenSize, reference_);
    }
    return 1.0f;
}

bool Canvas::landscape(glm::vec2 screenSize) const {
    // A square screen counts as portrait.
    return renderMode_ == RenderMode::ScreenSpace && screenSize.x > screenSize.y;
}

glm::vec2 Canvas::size(glm::vec2 screenSize) const {
    if (renderMode_ == RenderMode::WorldSpace) {
        const RectTransform* rt = getComponent<RectTransform>();
        return rt ? rt->sizeDelta() : glm::vec2(0.0f);
    }
    return screenSize / scaleFactor(screenSize);
}

}  // namespace engine
