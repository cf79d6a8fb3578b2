#pragma once

#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Screen.h"

namespace engine {

class Canvas;

// The placement of an interface element inside its parent element, in canvas
// units with y growing DOWN (anchor (0, 0) is the parent's top-left corner).
//
// The anchors mark a box inside the parent's rectangle (fractions of it);
// the element's size is that box's size plus sizeDelta, and its pivot (a
// fraction of its own rectangle) sits at the point of the anchor box picked
// by the pivot, moved by anchoredPosition. With both anchors equal the size is
// just sizeDelta.
//
// The parent element is the nearest transform ancestor with a RectTransform or
// a Canvas; objects in between are skipped. The object's local scale (x, y)
// scales the element and everything in it about its pivot; rotation is not
// part of the interface layout. An element outside any canvas lays out
// against the whole screen at scale 1.
//
// An element may carry a second placement for landscape screens: while its
// canvas is landscape (Canvas::landscape) it lays out by that one instead, so
// a screen is arranged for a phone held either way without rebuilding it. A
// landscape placement may be made against the canvas itself rather than the
// parent element, to reach the screen's sides from inside a centred frame.
//
// Position comes from anchoredPosition, not from the object's transform: to
// move an element to another parent without it jumping on screen, use
// setParentKeepingPlacement().
class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchors(glm::vec2 min, glm::vec2 max);
    void setAnchor(glm::vec2 both) { setAnchors(both, both); }
    glm::vec2 pivot() const { return pivot_; }
    void setPivot(glm::vec2 pivot) { pivot_ = pivot; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(glm::vec2 position) { anchoredPosition_ = position; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 size) { sizeDelta_ = size; }

    // Everything that places an element in its parent.
    struct Placement {
        glm::vec2 anchorMin{0.5f};
        glm::vec2 anchorMax{0.5f};
        glm::vec2 pivot{0.5f};
        glm::vec2 anchoredPosition{0.0f};
        glm::vec2 sizeDelta{100.0f};
        bool onCanvas = false;  // against the canvas's whole rectangle, not the parent element
    };
    // The placement used while the canvas is landscape; none keeps the one above.
    void setLandscape(const Placement& placement) { landscape_ = placement; }
    void clearLandscape() { landscape_.reset(); }
    const std::optional<Placement>& landscape() const { return landscape_; }
    // The placement in force on a screen of this size.
    Placement activePlacement(glm::vec2 screenSize = Screen::size()) const;

    // The nearest Canvas on this object or its ancestors, or nullptr.
    Canvas* canvas() const;

    // Own rectangle relative to the own pivot, unscaled.
    Rect rect(glm::vec2 screenSize = Screen::size()) const;
    // The rectangle in canvas units (parents' and own scales applied).
    Rect canvasRect(glm::vec2 screenSize = Screen::size()) const;
    // The rectangle in screen pixels; meaningful under a screen-space canvas.
    Rect screenRect(glm::vec2 screenSize = Screen::size()) const;
    // Under a world-space canvas: the corners in the world, in the order
    // top-left, top-right, bottom-right, bottom-left.
    std::array<glm::vec3, 4> worldCorners(glm::vec2 screenSize = Screen::size()) const;

    // Re-parents the object (keeping its world transform) and changes
    // anchoredPosition and sizeDelta so the element keeps its pivot point and size on screen.
    void setParentKeepingPlacement(Object& newParent, glm::vec2 screenSize = Screen::size());

    // Maps a point of this element's own frame into canvas units.
    struct Frame {
        glm::vec2 origin{0.0f};  // the pivot, in canvas units
        glm::vec2 scale{1.0f};   // accumulated local scales
        glm::vec2 toCanvas(glm::vec2 p) const { return origin + scale * p; }
        glm::vec2 fromCanvas(glm::vec2 c) const { return (c - origin) / scale; }
    };
    struct Layout {
        Rect rect;    // in the own frame
        Frame frame;  // own frame to canvas units
    };
    Layout layout(glm::vec2 screenSize = Screen::size()) const;

private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    std::optional<Placement> landscape_;
};

}  // namespace engine
