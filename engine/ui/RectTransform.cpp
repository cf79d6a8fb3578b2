/*
 * Resolves anchored placements into rectangles. A layout pairs a rectangle measured from the
 * element's pivot with a frame that maps those coordinates to canvas units. Each query recurses up
 * through the parent elements to a canvas, or to the bare screen if there is none, then applies
 * one placement per level on the way back. Nothing is cached, so a query reflects the current
 * hierarchy; the canvas, screen and world rectangles are all derived from that layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

using Layout = RectTransform::Layout;

// The nearest transform ancestor that is an interface element or a canvas.
const Object* parentElement(const Object& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        const Object& o = t->object();
        if (o.getComponent<RectTransform>() || o.getComponent<Canvas>()) return &o;
    }
    return nullptr;
}

// The frame keeps its default here. In world space the rectangle is shifted so the pivot lies at
// the origin of the canvas object; without a RectTransform it keeps its default too.
Layout rootLayout(const Canvas& canvas, glm::vec2 screenSize) {
    Layout out;
    if (canvas.renderMode() == Canvas::RenderMode::ScreenSpace) {
        out.rect = {glm::vec2(0.0f), canvas.size(screenSize)};
    } else if (const RectTransform* rt = canvas.getComponent<RectTransform>()) {
        out.rect = {-rt->pivot() * rt->sizeDelta(), rt->sizeDelta()};
    }
    return out;
}

Layout layoutOf(const Object& object, glm::vec2 screenSize);

// With no element or canvas above, the screen itself is the parent, one unit per pixel.
Layout parentLayout(const Object& object, glm::vec2 screenSize) {
    if (const Object* parent = parentElement(object)) return layoutOf(*parent, screenSize);
    Layout screen;
    screen.rect = {glm::vec2(0.0f), screenSize};
    return screen;
}

struct AnchorBox {
    glm::vec2 min, max;
};

using Placement = RectTransform::Placement;

// Anchors are fractions of the parent rectangle: 0.5 across a parent from -360 to 360 lands on 0.
AnchorBox anchorBox(const Placement& p, const Rect& parent) {
    return {parent.min + p.anchorMin * parent.size, parent.min + p.anchorMax * parent.size};
}

Layout elementLayout(const RectTransform& rt, const Placement& p, const Layout& parent) {
    const AnchorBox box = anchorBox(p, parent.rect);
    // The size delta adds to the anchor span: anchors 0 and 1 in a 720-wide parent with a delta of
    // -40 give 680, while equal anchors make the delta the whole size.
    const glm::vec2 size = (box.max - box.min) + p.sizeDelta;
    const glm::vec2 pivotInParent = glm::mix(box.min, box.max, p.pivot) + p.anchoredPosition;
    const glm::vec3 scale = rt.transform().localScale();
    Layout out;
    // Measured from the pivot, so the local scale grows or shrinks the element around that point.
    out.rect = {-p.pivot * size, size};
    out.frame.origin = parent.frame.toCanvas(pivotInParent);
    // Scales multiply down the hierarchy. Only the local x and y scale is used; the element's
    // rotation and position play no part in the layout.
    out.frame.scale = parent.frame.scale * glm::vec2(scale.x, scale.y);
    return out;
}

Layout layoutOf(const Object& object, glm::vec2 screenSize) {
    // Tested before the RectTransform, so a canvas ends the recursion even when its object has
    // both.
    if (const Canvas* canvas = object.getComponent<Canvas>()) return rootLayout(*canvas, screenSize);
    const RectTransform* rt = object.getComponent<RectTransform>();
    if (!rt) return parentLayout(object, screenSize);
    const Placement p = rt->activePlacement(screenSize);
    // Skips the parents' rectangles and scales and lays out directly against the canvas; if no
    // canvas is found, the parent is used after all.
    if (p.onCanvas) {
        if (const Canvas* canvas = rt->canvas()) return elementLayout(*rt, p, rootLayout(*canvas, screenSize));
    }
    return elementLayout(*rt, p, parentLayout(object, screenSize));
}

}  // namespace

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
}

RectTransform::Placement RectTransform::activePlacement(glm::vec2 screenSize) const {
    // The landscape placement replaces the normal one as a whole, and only under a canvas that
    // reports landscape.
    if (landscape_) {
        const Canvas* c = canvas();
        if (c && c->landscape(screenSize)) return *landscape_;
    }
    return {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
}

Canvas* RectTransform::canvas() const { return object().getComponentInParent<Canvas>(); }

RectTransform::Layout RectTransform::layout(glm::vec2 screenSize) const { return layoutOf(object(), screenSize); }

Rect RectTransform::rect(glm::vec2 screenSize) const { return layout(screenSize).rect; }

Rect RectTransform::canvasRect(glm::vec2 screenSize) const {
    const Layout l = layout(screenSize);
    // Rebuilt from both corners because a negative scale swaps them, and a Rect needs its smaller
    // corner as min.
    return Rect::fromCorners(l.frame.toCanvas(l.rect.min), l.frame.toCanvas(l.rect.max()));
}

Rect RectTransform::screenRect(glm::vec2 screenSize) const {
    const Rect r = canvasRect(screenSize);
    const Canvas* c = canvas();
    // Without a canvas the layout was already made in pixels, so 1 is right.
    const float scale = c ? c->scaleFactor(screenSize) : 1.0f;
    return {r.min * scale, r.size * scale};
}

std::array<glm::vec3, 4> RectTransform::worldCorners(glm::vec2 screenSize) const {
    const Rect r = canvasRect(screenSize);
    const glm::vec2 hi = r.max();
    // Clockwise as seen on the canvas, starting at the top-left.
    const glm::vec2 corners[4] = {r.min, {hi.x, r.min.y}, hi, {r.min.x, hi.y}};
    const Canvas* c = canvas();
    std::array<glm::vec3, 4> out{};
    for (int i = 0; i < 4; ++i) {
        // Canvas y grows down, the canvas object's y grows up.
        const glm::vec3 local{corners[i].x, -corners[i].y, 0.0f};
        out[i] = c ? c->transform().transformPoint(local) : local;
    }
    return out;
}

void RectTransform::setParentKeepingPlacement(Object& newParent, glm::vec2 screenSize) {
    // The layout, placement and landscape choice are read before the parent changes, since all
    // three depend on the ancestors.
    const Layout before = layout(screenSize);
    const Placement active = activePlacement(screenSize);
    const bool landscapeInForce = landscape_ && canvas() && canvas()->landscape(screenSize);
    transform().setParent(&newParent.transform(), true);
    // Placed against the canvas, the element is where it was under any parent.
    if (active.onCanvas) return;
    // Read after the move, so it describes the new parent.
    const Layout parent = parentLayout(object(), screenSize);
    const AnchorBox box = anchorBox(active, parent.rect);
    // The frame's origin is the pivot in canvas units; this expresses the same point in the new
    // parent's coordinates.
    const glm::vec2 pivotInParent = parent.frame.fromCanvas(before.frame.origin);
    // The placement in force keeps the element in place; the other one is
    // kept as it was (the parents it moves between span the same rectangle).
    glm::vec2& position = landscapeInForce ? landscape_->anchoredPosition : anchoredPosition_;
    glm::vec2& size = landscapeInForce ? landscape_->sizeDelta : sizeDelta_;
    // These two lines solve elementLayout backwards for the offset and the size delta. A width of
    // 200 under anchors that now span 720 is stored as -520, and 720 - 520 gives 200 again.
    position = pivotInParent - glm::mix(box.min, box.max, active.pivot);
    size = before.rect.size - (box.max - box.min);
}

}  // namespace engine
