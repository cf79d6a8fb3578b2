#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

// A coloured rectangle, optionally showing a sprite, optionally drawn only
// in part (a fill bar).
class Image : public Graphic {
public:
    enum class Type {
        Simple,  // the whole rectangle
        Filled,  // the part given by fillAmount
    };
    enum class FillMethod {
        Horizontal,  // grows from the left edge
        Vertical,    // grows from the bottom edge
    };

    // Sprite asset id; empty draws a plain rectangle of the colour.
    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string sprite) { sprite_ = std::move(sprite); }
    Type type() const { return type_; }
    void setType(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void setFillAmount(float amount);

    // The part of `full` (a rectangle with y down) that is drawn.
    Rect visibleRect(const Rect& full) const;

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
