#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/EnabledSet.h"
#include "engine/ui/Screen.h"

namespace engine {

// The root of an interface. Its elements (objects below it with a
// RectTransform) lay out in canvas units with the origin at the top-left and
// y growing down.
//
// Screen space: the canvas is laid out for the reference portrait screen
// (720 x 1280) and scaled to the real screen by scaleFactor(). The canvas then
// spans screen / scaleFactor units, so a screen wider or taller than the
// reference shape gains room at the sides (or top and bottom), where
// stretched anchors follow it. A RectTransform on the canvas object is ignored.
//
// World space: the canvas object needs a RectTransform; its size and pivot
// are in canvas units on the object's transform plane (x right, canvas y down
// along the object's -y), so the object's position, rotation and scale place
// the interface in the world. Use the object's scale to turn canvas units into
// world units (scale 0.01: 100 units are one world unit).
class Canvas : public Component {
public:
    enum class RenderMode {
        ScreenSpace,  // drawn over the 3D scene, in pixels
        WorldSpace,   // a flat panel placed by the object's transform
    };
    enum class ScaleMode {
        FitReference,       // min(width / 720, height / 1280): the whole reference area stays visible
        MatchHeight,        // height / 1280: the reference height always fills the screen
        ConstantPixelSize,  // 1: one canvas unit is one pixel
        FitTurnedReference, // FitReference with the reference turned to the screen's way round (1280 x 720
                            // on a landscape screen): a unit is as many pixels on a phone held either way
    };

    RenderMode renderMode() const { return renderMode_; }
    void setRenderMode(RenderMode mode) { renderMode_ = mode; }
    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    glm::vec2 referenceResolution() const { return reference_; }
    void setReferenceResolution(glm::vec2 size);
    // Higher orders draw (and take clicks) on top; equal orders go by creation.
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // Active, enabled canvases in the order they were made.
    static const std::vector<Canvas*>& enabledCanvases();
    std::uint64_t madeSerial() const { return made_; }
    ~Canvas() override;

    // Pixels per canvas unit on a screen of this size (1 in world space).
    float scaleFactor(glm::vec2 screenSize = Screen::size()) const;
    // The canvas's extent in canvas units.
    glm::vec2 size(glm::vec2 screenSize = Screen::size()) const;
    // A screen-space canvas on a screen wider than tall: its elements use
    // their landscape placements (RectTransform::setLandscape).
    bool landscape(glm::vec2 screenSize = Screen::size()) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    const std::uint64_t made_ = nextMadeSerial();
    RenderMode renderMode_ = RenderMode::ScreenSpace;
    ScaleMode scaleMode_ = ScaleMode::FitReference;
    glm::vec2 reference_ = kReferenceScreen;
    int sortingOrder_ = 0;
};

}  // namespace engine
