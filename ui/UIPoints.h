#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/MathUtil.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

// A short-lived world-space label ("+3", white on a rim of the crop's colour)
// that pops in above a crop the moment it grows, then shrinks, rises and
// destroys itself.
class UIPoints : public engine::Component {
public:
    engine::Handle<engine::Text> Label;          // set in the template
    engine::Handle<engine::CanvasGroup> Canvas;  // set in the template

    void Show(const std::string& text, const engine::Color& color);

protected:
    void onCreate() override;

private:
    void Exit();
};
