#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/scene/MathUtil.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class Object;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

// Builds interface elements by code, placed in reference pixels (720 x 1280):
// `center` is an element's centre measured from the top-left corner of its
// parent. Shared by every scene that builds a screen canvas.
class UIBuilder {
public:
    explicit UIBuilder(engine::Scene& scene) : scene(scene) {}

    engine::Scene& scene;

    engine::RectTransform& Rect(engine::Object& o, glm::vec2 center, glm::vec2 size);
    engine::Object& Element(const std::string& name, engine::Object& parent, glm::vec2 center, glm::vec2 size);
    // A full-screen panel with its own group alpha.
    engine::CanvasGroup& Panel(const std::string& name, engine::Object& parent);
    engine::Text& Label(const std::string& name, engine::Object& parent, const std::string& text, float size,
                        glm::vec2 center, glm::vec2 box, engine::Color color = {1, 1, 1, 1});
    engine::Image& Box(const std::string& name, engine::Object& parent, glm::vec2 center, glm::vec2 size,
                       engine::Color color);
    // A coloured face with a white label "<name>Label" filling it.
    engine::Button& MakeButton(const std::string& name, engine::Object& parent, const std::string& text,
                               glm::vec2 center, glm::vec2 size, engine::Color color, float fontSize = 36.0f);
    // A screen-space canvas root of its own; higher orders draw and take clicks on top.
    engine::Object& CanvasRoot(const std::string& name, int sortingOrder = 0);
    // Makes `root` a screen-space canvas scaled as every screen of the game
    // is: the reference turned to the screen's way round, so a button has as
    // many pixels on a phone held upright or on its side.
    engine::Canvas& ScreenCanvas(engine::Object& root);
    // The reference screen (720 x 1280) centred in `parent`: on a taller
    // screen the extra room falls above and below. On a landscape screen
    // (720 units tall) the band of the frame around `focusY` shows in the
    // middle: a card whose content lies within 360 units of it shows whole;
    // what lies outside it needs a landscape place of its own (Side).
    engine::Object& Frame(const std::string& name, engine::Object& parent, float focusY = 640.0f);
    // On a landscape screen: `o` is placed against the canvas, its centre at
    // `center` from the point `anchor` of the screen (a fraction of it, (0, 0)
    // top-left, (1, 0) top-right), with `size` or the size it has. Portrait
    // keeps its own place.
    void Side(engine::Object& o, glm::vec2 anchor, glm::vec2 center, glm::vec2 size);
    void Side(engine::Object& o, glm::vec2 anchor, glm::vec2 center);
    // An element placed from the canvas's top-left keeps its distance from the
    // bottom edge instead, so on a phone taller than the reference it stays at
    // the bottom rather than over the scene.
    void FromBottom(engine::Object& o);
    // On a landscape screen: a panel filling a Frame of the default focus
    // moves so the band around its own `focusY` shows in the middle.
    void Focus(engine::Object& panel, float focusY);
};

// The interface palette every panel shares.
namespace uicolors {
inline constexpr engine::Color kInk{0.16f, 0.2f, 0.18f, 1.0f};
inline constexpr engine::Color kCard{0.98f, 0.96f, 0.9f, 0.94f};
inline constexpr engine::Color kGreenButton{0.3f, 0.66f, 0.34f, 1.0f};
inline constexpr engine::Color kOrangeButton{0.93f, 0.55f, 0.2f, 1.0f};
inline constexpr engine::Color kGreyButton{0.45f, 0.5f, 0.52f, 1.0f};
inline constexpr engine::Color kShade{0.05f, 0.08f, 0.06f, 0.55f};
}  // namespace uicolors
