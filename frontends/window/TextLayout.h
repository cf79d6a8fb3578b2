#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/MathUtil.h"
#include "frontends/window/DrawList.h"

namespace frontend {

// One textured quad of laid-out text, in layer units, y down.
struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    engine::Color color{1.0f};
};

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);

// A run of text in one colour, after the <color=#rrggbb[aa]> ... </color>
// markup was read. <b>, <i> and <size=n> tags are dropped.
struct TextRun {
    std::u32string text;
    engine::Color color;
};
std::vector<TextRun> parseMarkup(std::string_view text, const engine::Color& baseColor);
// The text without markup (console lines, clipboard).
std::string stripMarkup(std::string_view text);

// A TrueType face baked into a single-channel atlas at one pixel size with
// stb_truetype (ASCII, Latin-1 and a few symbols such as the check mark).
class FontAtlas {
public:
    // Returns nullptr (and logs) when the file cannot be read or baked.
    static std::unique_ptr<FontAtlas> bake(const std::string& ttfPath, float pixelSize);
    ~FontAtlas();

    float pixelSize() const { return pixelSize_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    float ascent() const { return ascent_; }    // at pixelSize, above the baseline
    float lineHeight() const { return lineHeight_; }

    // Advance of one code point at pixelSize (0 for ones not baked).
    float advance(char32_t codepoint) const;
    bool hasGlyph(char32_t codepoint) const;

    // Lays out `text` into its rectangle at `text.fontSize` (layer units),
    // with wrapping at spaces and the alignment asked for.
    std::vector<GlyphQuad> layout(const UiText& text) const;
    // Width of one line at fontSize.
    float measure(std::u32string_view line, float fontSize) const;

private:
    FontAtlas() = default;
    struct Glyph;
    const Glyph* find(char32_t codepoint) const;

    float pixelSize_ = 0;
    int width_ = 0, height_ = 0;
    float ascent_ = 0, lineHeight_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<char32_t> codepoints_;  // sorted
    std::vector<Glyph> glyphs_;          // parallel to codepoints_
};

// The regular and bold faces at a few sizes, baked when first asked for.
class FontSet {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr float kSizes[] = {24.0f, 48.0f, 96.0f};

    FontSet(std::string regularPath = kRegularPath, std::string boldPath = kBoldPath);
    ~FontSet();

    // The atlas for text drawn `pixelHeight` framebuffer pixels tall: the
    // smallest baked size at least that tall (else the largest); nullptr
    // when the font file is missing.
    const FontAtlas* atlas(bool bold, float pixelHeight);
    // Index of the atlas in kSizes (for texture caching).
    static std::size_t sizeIndex(float pixelHeight);

private:
    std::string paths_[2];
    std::unique_ptr<FontAtlas> atlases_[2][3];
    bool failed_[2][3] = {};
};

}  // namespace frontend
