/*
 * Creates interface objects under a parent and gives them a portrait placement and, where asked, a
 * second one for landscape. Element combines object creation with Rect; Label and Box add their
 * component to an Element, and MakeButton stacks a Label on a Box. Side, Focus and FromBottom
 * adjust an element that already has a RectTransform and do nothing to one without it. Focus and
 * the short Side read the current placement, so call them once that is settled.
 */
#include "ui/UIBuilder.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

engine::RectTransform& UIBuilder::Rect(engine::Object& o, glm::vec2 center, glm::vec2 size) {
    auto& r = o.addComponent<engine::RectTransform>();
    r.setAnchor({0.0f, 0.0f});
    r.setPivot({0.5f, 0.5f});
    r.setAnchoredPosition(center);
    r.setSizeDelta(size);
    return r;
}

engine::Object& UIBuilder::Element(const std::string& name, engine::Object& parent, glm::vec2 center, glm::vec2 size) {
    engine::Object& o = scene.createObject(name, &parent);
    Rect(o, center, size);
    return o;
}

// Anchors at opposite corners with a zero size delta make the panel exactly as large as its
// parent, following any resize.
engine::CanvasGroup& UIBuilder::Panel(const std::string& name, engine::Object& parent) {
    engine::Object& o = scene.createObject(name, &parent);
    auto& r = o.addComponent<engine::RectTransform>();
    r.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    r.setSizeDelta({0.0f, 0.0f});
    return o.addComponent<engine::CanvasGroup>();
}

engine::Text& UIBuilder::Label(const std::string& name, engine::Object& parent, const std::string& text, float size,
                               glm::vec2 center, glm::vec2 box, engine::Color color) {
    engine::Object& o = Element(name, parent, center, box);
    auto& t = o.addComponent<engine::Text>();
    t.setText(text);
    t.setFontSize(size);
    t.setColor(color);
    return t;
}

engine::Image& UIBuilder::Box(const std::string& name, engine::Object& parent, glm::vec2 center, glm::vec2 size,
                              engine::Color color) {
    engine::Object& o = Element(name, parent, center, size);
    auto& image = o.addComponent<engine::Image>();
    image.setColor(color);
    return image;
}

engine::Button& UIBuilder::MakeButton(const std::string& name, engine::Object& parent, const std::string& text,
                                      glm::vec2 center, glm::vec2 size, engine::Color color, float fontSize) {
    engine::Image& face = Box(name, parent, center, size, color);
    engine::Object& o = face.object();
    auto& button = o.addComponent<engine::Button>();
    // Filling the face whatever size it takes (a landscape place may resize it).
    engine::Text& label = Label(name + "Label", o, text, fontSize, size * 0.5f, size, {1, 1, 1, 1});
    // Label pinned the text to the top-left corner with a fixed size; opening the anchors to the
    // whole face and zeroing position and delta replaces that.
    auto& r = *label.getComponent<engine::RectTransform>();
    r.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    r.setAnchoredPosition({0.0f, 0.0f});
    r.setSizeDelta({0.0f, 0.0f});
    return button;
}

engine::Object& UIBuilder::CanvasRoot(const std::string& name, int sortingOrder) {
    engine::Object& root = scene.createObject(name);
    ScreenCanvas(root).setSortingOrder(sortingOrder);
    return root;
}

engine::Canvas& UIBuilder::ScreenCanvas(engine::Object& root) {
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.setScaleMode(engine::Canvas::ScaleMode::FitTurnedReference);
    return canvas;
}

engine::Object& UIBuilder::Frame(const std::string& name, engine::Object& parent, float focusY) {
    engine::Object& o = scene.createObject(name, &parent);
    auto& r = o.addComponent<engine::RectTransform>();
    r.setAnchor({0.5f, 0.5f});
    r.setPivot({0.5f, 0.5f});
    r.setAnchoredPosition({0.0f, 0.0f});
    r.setSizeDelta(engine::kReferenceScreen);
    engine::RectTransform::Placement wide;
    // A focus of 640 gives no shift; a focus of 300 moves the frame down by 340, which brings its
    // y = 300 to the middle of the screen.
    wide.anchoredPosition = {0.0f, engine::kReferenceScreen.y * 0.5f - focusY};
    wide.sizeDelta = engine::kReferenceScreen;
    r.setLandscape(wide);
    return o;
}

void UIBuilder::Side(engine::Object& o, glm::vec2 anchor, glm::vec2 center, glm::vec2 size) {
    auto* r = o.getComponent<engine::RectTransform>();
    if (!r) return;
    engine::RectTransform::Placement side;
    side.anchorMin = side.anchorMax = anchor;
    side.pivot = {0.5f, 0.5f};
    side.anchoredPosition = center;
    side.sizeDelta = size;
    // Measures the anchor against the canvas instead of the parent, whose own landscape shift
    // would otherwise move the element too.
    side.onCanvas = true;
    r->setLandscape(side);
}

// Takes the size delta as the size, which holds for elements placed by Rect. A stretched element
// such as a Panel has a zero delta and needs the overload with a size.
void UIBuilder::Side(engine::Object& o, glm::vec2 anchor, glm::vec2 center) {
    if (auto* r = o.getComponent<engine::RectTransform>()) Side(o, anchor, center, r->sizeDelta());
}

void UIBuilder::Focus(engine::Object& panel, float focusY) {
    auto* r = panel.getComponent<engine::RectTransform>();
    if (!r) return;
    // Starts from the panel's present placement and changes only y, so a stretched panel stays
    // stretched.
    engine::RectTransform::Placement wide{r->anchorMin(), r->anchorMax(), r->pivot(), r->anchoredPosition(), r->sizeDelta()};
    wide.anchoredPosition.y += engine::kReferenceScreen.y * 0.5f - focusY;
    r->setLandscape(wide);
}

void UIBuilder::FromBottom(engine::Object& o) {
    auto* r = o.getComponent<engine::RectTransform>();
    if (!r) return;
    r->setAnchor({0.0f, 1.0f});
    // With y = 1200 the offset becomes -80 from the bottom edge: the same spot on a 1280 canvas,
    // but y = 1480 on one 1560 tall. A second call would subtract the height again.
    r->setAnchoredPosition(r->anchoredPosition() - glm::vec2(0.0f, engine::kReferenceScreen.y));
}
