#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/scene/MathUtil.h"

namespace engine {
class Button;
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
    // The reference screen (720 x 1280) centred in `parent`: on a screen of
    // another shape the layout stays whole and centred, the extra room falls
    // to the sides (landscape) or above and below (tall phones).
    engine::Object& Frame(const std::string& name, engine::Object& parent);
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
