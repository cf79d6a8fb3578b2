#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Signal.h"

namespace engine {
class CanvasGroup;
class Image;
class Renderer;
class Selectable;
class Text;
struct Finger;
}  // namespace engine

// A tower of the colour-mixing puzzle. A source tower (Player) sends a unit of
// its Color to its Target on every tap; a target tower averages what it has
// received into Result and shows how close that is to its goal Color.
class Tower : public engine::Component {
public:
    bool Player = false;
    engine::Handle<Tower> Target;
    engine::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color Result{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Handle<engine::CanvasGroup> Canvas;
    engine::Handle<engine::Image> TargetColor;
    engine::Handle<engine::Image> Mask;
    engine::Handle<engine::Image> ResultColor;
    engine::Handle<engine::Text> Progress;

    static constexpr float kFlightSeconds = 1.0f;

    void AddColor(const engine::Color& color);
    // Takes back the last colour received; false when there is none.
    bool UndoLast();
    // The component-wise mean of the colours received (at least one).
    engine::Color CombineColors() const;
    // Distance of two colours as a share of black-to-white; alpha plays no part.
    static float GetPercentage(const engine::Color& c1, const engine::Color& c2);

    // The closeness shown (the Mask's fill), 0..1.
    float Closeness() const;
    const std::vector<engine::Color>& Colors() const { return _colors; }

protected:
    void onCreate() override;

private:
    void Show();
    void OnSelect(const engine::Finger& finger);

    engine::Handle<engine::Renderer> _renderer;
    engine::Handle<engine::Selectable> _selectable;
    std::vector<engine::Color> _colors;
    engine::Subscription _onSelect;
};
