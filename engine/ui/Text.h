#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A line (or lines, split at '\n') of text inside its RectTransform. Its
// drawn size is the font size times the scale of the element (the object's
// local scale and its parents', see RectTransform).
class Text : public Graphic {
public:
    enum class Alignment {
        TopLeft, Top, TopRight,
        Left, Center, Right,
        BottomLeft, Bottom, BottomRight,
    };

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment) { alignment_ = alignment; }
    // Font asset id; empty means the renderer's default font.
    const std::string& font() const { return font_; }
    void setFont(std::string font) { font_ = std::move(font); }
    // A soft dark copy under the glyphs, for text standing over the busy
    // scene rather than on a panel.
    bool shadow() const { return shadow_; }
    void setShadow(bool shadow) { shadow_ = shadow; }
    // A rim of this colour around the glyphs (alpha 0: none), so light text
    // reads on any background. Scaled by the text's own alpha when drawn.
    const Color& outline() const { return outline_; }
    void setOutline(const Color& color) { outline_ = color; }

private:
    Color outline_{0.0f, 0.0f, 0.0f, 0.0f};
    std::string text_;
    float fontSize_ = 36.0f;
    Alignment alignment_ = Alignment::Center;
    std::string font_;
    bool shadow_ = false;
};

}  // namespace engine
