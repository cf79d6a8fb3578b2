/*
 * Turns marked-up UTF-8 text into coloured, textured quads. Markup is read into runs of code
 * points in one colour, and layout() breaks those into lines, shrinks them if they overflow and
 * places each glyph from a baked atlas. An atlas holds a fixed, sorted set of code points at one
 * pixel size, and all metrics are kept at that size and scaled on use. FontSet picks the atlas for
 * a face and drawn height, baking it on first request and keeping it afterwards.
 */
#include "frontends/window/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/scene/Log.h"

namespace frontend {

// Defined here so that the header needs no stb_truetype; code that creates or destroys the glyph
// vector has to come after this.
struct FontAtlas::Glyph {
    stbtt_packedchar packed;
};

namespace {

// Stands in for malformed input and for characters without a glyph. It has to stay in the baked
// list for that second use to work.
constexpr char32_t kReplacement = 0xFFFD;

// Latin-1 plus the symbols the interface uses (check mark, the crop marks, arrows...).
std::vector<char32_t> bakedCodepoints() {
    // The list must stay in ascending order, since find() does a binary search on it. It comes to
    // 95 + 96 + 24 = 215 code points, below the 300 that bake() sizes the atlas for.
    std::vector<char32_t> out;
    for (char32_t c = 32; c < 127; ++c) out.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) out.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x2190, 0x2191, 0x2192,
                       0x2193, 0x25A0, 0x25B2, 0x25C6, 0x25CF, 0x2605, 0x2606, 0x2713, 0x2714, 0x2717, 0x271A,
                       0x2764, 0xFFFD}) {
        out.push_back(c);
    }
    return out;
}

bool parseHexColor(std::string_view hex, engine::Color& out) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Six digits leave the alpha at 255, which is opaque.
    unsigned value[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned v = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            char c = hex[2 * i + k];
            // Each digit moves the earlier one up four bits: "80" becomes 8 * 16 + 0 = 128, or
            // about 0.502 after the division. Any other character rejects the whole value before
            // out is written.
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else return false;
        }
        value[i] = v;
    }
    out = {value[0] / 255.0f, value[1] / 255.0f, value[2] / 255.0f, value[3] / 255.0f};
    return true;
}

// Named colours the markup may use.
bool parseNamedColor(std::string_view name, engine::Color& out) {
    struct Named { std::string_view name; engine::Color color; };
    static const Named table[] = {
        {"red", {1, 0, 0, 1}}, {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}}, {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}}, {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}},
        {"cyan", {0, 1, 1, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}};
    // The match is exact and case-sensitive; on failure out is left as it was.
    for (const auto& n : table) {
        if (n.name == name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

bool isDroppedTag(std::string_view tag) {
    for (std::string_view t : {"b", "/b", "i", "/i", "/size"}) {
        if (tag == t) return true;
    }
    // The size itself is not looked at, so any value is dropped. Tags shorter than five characters
    // are fine here, as substr clips the length.
    return tag.substr(0, 5) == "size=";
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow: 0xxxxxxx none,
        // 110xxxxx one, 1110xxxx two, 11110xxx three. Anything else, a stray continuation byte
        // included, cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text is caught here, before the loop below would
        // read past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E2 9C
        // 93 starts as 2, grows to 0x9C and ends as 0x2713, the check mark.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Only the lead byte is consumed, so decoding picks up again at the very next byte and
            // a valid character after a broken one is not lost.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::vector<TextRun> parseMarkup(std::string_view text, const engine::Color& baseColor) {
    std::vector<TextRun> runs;
    // The innermost open colour is on top; baseColor stays at the bottom for good.
    std::vector<engine::Color> stack{baseColor};
    std::string pending;
    // Ends the text collected so far in the colour now on top, so it must run before the stack
    // changes. Neighbouring runs of equal colour are merged, and an empty span leaves no run.
    auto flush = [&] {
        if (pending.empty()) return;
        auto cps = decodeUtf8(pending);
        if (!runs.empty() && runs.back().color == stack.back()) {
            runs.back().text.append(cps.begin(), cps.end());
        } else {
            runs.push_back({std::u32string(cps.begin(), cps.end()), stack.back()});
        }
        pending.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                engine::Color c;
                if (tag.substr(0, 6) == "color=") {
                    std::string_view value = tag.substr(6);
                    // Drops the opening quote and the last character, whatever that is. A lone
                    // quote becomes an empty value, which neither parser accepts.
                    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() >= 2 ? value.size() - 2 : 0);
                    // Names such as "yellow" also have six letters, but fail as hex at the first
                    // non-hex letter and then reach the table.
                    if (parseHexColor(value, c) || parseNamedColor(value, c)) {
                        flush();
                        // Alpha is multiplied by the base alpha, not the enclosing tag's, so faded
                        // text stays faded: 0.5 under a base of 0.5 gives 0.25.
                        c.a *= baseColor.a;
                        stack.push_back(c);
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color") {
                    flush();
                    // A surplus closing tag is swallowed without removing the base colour.
                    if (stack.size() > 1) stack.pop_back();
                    i = close + 1;
                    continue;
                } else if (isDroppedTag(tag)) {
                    // No flush is needed, as the colour stays the same and the text on both sides
                    // joins up.
                    i = close + 1;
                    continue;
                }
            }
        }
        // Ordinary bytes land here, and so does a '<' that opens no known tag, which is then shown
        // literally. Bytes are collected undecoded so that flush() sees whole UTF-8 sequences.
        pending.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

std::string stripMarkup(std::string_view text) {
    std::string out;
    // The base colour does not matter here, since only the text of the runs is used.
    for (const auto& run : parseMarkup(text, engine::Color(1.0f))) {
        for (char32_t c : run.text) {
            // Encodes back to UTF-8 in the shortest form: U+00E9 becomes C3 A9. Malformed input
            // bytes come out as an encoded U+FFFD.
            if (c < 0x80) {
                out.push_back(static_cast<char>(c));
            } else if (c < 0x800) {
                out.push_back(static_cast<char>(0xC0 | (c >> 6)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            } else if (c < 0x10000) {
                out.push_back(static_cast<char>(0xE0 | (c >> 12)));
                out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            } else {
                out.push_back(static_cast<char>(0xF0 | (c >> 18)));
                out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
    }
    return out;
}

FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::bake(const std::string& ttfPath, float pixelSize) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        engine::logError("[window] font file not found: " + ttfPath);
        return nullptr;
    }
    // info points into this buffer, so it has to live until the last stb_truetype call below. The
    // finished atlas no longer needs it.
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        engine::logError("[window] not a TrueType font: " + ttfPath);
        return nullptr;
    }
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->pixelSize_ = pixelSize;
    atlas->codepoints_ = bakedCodepoints();
    // Enough room for about 300 glyphs at this size.
    int side = 256;
    while (static_cast<float>(side * side) < 300.0f * pixelSize * pixelSize * 0.9f) side *= 2;
    // At 48 pixels the estimate is 300 * 48 * 48 * 0.9 = 622080, so the side doubles from 256 to
    // 1024.
    atlas->width_ = side;
    atlas->height_ = side;
    atlas->pixels_.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);

    std::vector<int> cps(atlas->codepoints_.begin(), atlas->codepoints_.end());
    std::vector<stbtt_packedchar> packed(cps.size());
    stbtt_pack_range range{};
    range.font_size = pixelSize;
    range.array_of_unicode_codepoints = cps.data();
    range.num_chars = static_cast<int>(cps.size());
    range.chardata_for_range = packed.data();

    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows; the one pixel of padding keeps filtering from picking up
    // a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, atlas->pixels_.data(), side, side, 0, 1, nullptr)) {
        engine::logError("[window] cannot start packing font " + ttfPath);
        return nullptr;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    int ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, &range, 1);
    stbtt_PackEnd(&pack);
    // Only a warning: the atlas is still returned with the glyphs that did fit.
    if (!ok) engine::logWarning("[window] font atlas too small for some glyphs of " + ttfPath);

    // The same height convention as the positive font_size above, so line metrics and glyph
    // advances share one scale.
    float scale = stbtt_ScaleForPixelHeight(&info, pixelSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    // descent is negative below the baseline, so subtracting it adds to the height. With no line
    // gap the result is pixelSize.
    atlas->lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        // Code points the face lacks come out as glyph 0; leave them out so
        // they are skipped rather than drawn as boxes.
        if (stbtt_FindGlyphIndex(&info, cps[i]) == 0 && cps[i] != 0xFFFD) {
            // find() reads a negative advance as "no glyph". The entry is still stored, because
            // glyphs_ must line up index by index with codepoints_.
            packed[i].xadvance = -1.0f;
        }
        atlas->glyphs_.push_back({packed[i]});
    }
    return atlas;
}

const FontAtlas::Glyph* FontAtlas::find(char32_t codepoint) const {
    auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), codepoint);
    if (it == codepoints_.end() || *it != codepoint) return nullptr;
    const Glyph* g = &glyphs_[static_cast<std::size_t>(it - codepoints_.begin())];
    return g->packed.xadvance < 0.0f ? nullptr : g;
}

bool FontAtlas::hasGlyph(char32_t codepoint) const { return find(codepoint) != nullptr; }

float FontAtlas::advance(char32_t codepoint) const {
    const Glyph* g = find(codepoint);
    // layout() draws the replacement glyph for a missing one, so widths have to count it too.
    if (!g) g = find(kReplacement);
    return g ? g->packed.xadvance : 0.0f;
}

float FontAtlas::measure(std::u32string_view line, float fontSize) const {
    float w = 0;
    for (char32_t c : line) w += advance(c);
    // Advances are at the baked size: a sum of 100 in a 48 pixel atlas measures 50 at font size
    // 24.
    return w * fontSize / pixelSize_;
}

std::vector<GlyphQuad> FontAtlas::layout(const UiText& text) const {
    struct Char {
        char32_t c;
        engine::Color color;
    };
    // Flatten the runs, then break into lines at newlines and, when wrapping,
    // at the last space that still fits.
    std::vector<Char> chars;
    for (const auto& run : parseMarkup(text.text, text.color)) {
        for (char32_t c : run.text) chars.push_back({c, run.color});
    }
    float scale = text.fontSize / pixelSize_;
    const float width = text.max.x - text.min.x;
    const float height = text.max.y - text.min.y;
    // Works from the flat characters each time, so it can be run again at another scale. There is
    // at least one line, even for empty text.
    auto breakLines = [&](float s) {
        std::vector<std::vector<Char>> lines(1);
        float lineWidth = 0;
        for (const Char& ch : chars) {
            if (ch.c == '\n') {
                lines.emplace_back();
                lineWidth = 0;
                continue;
            }
            float w = advance(ch.c) * s;
            auto& line = lines.back();
            // A space never starts a new line but hangs over the edge. A character wider than the
            // box still goes on an empty line.
            if (text.wrap && lineWidth + w > width + 0.01f && !line.empty() && ch.c != ' ') {
                // Move the last word to a new line, if there is a space to break at.
                auto space = std::find_if(line.rbegin(), line.rend(), [](const Char& c) { return c.c == ' '; });
                // With "one tw" on the line and 'o' overflowing, "tw" moves down, the space is
                // erased and 'o' completes "two". Without a space next stays empty and the word is
                // split at this character.
                std::vector<Char> next;
                if (space != line.rend()) {
                    auto cut = space.base();  // first char after the space
                    next.assign(cut, line.end());
                    line.erase(cut - 1, line.end());
                }
                lines.push_back(std::move(next));
                lineWidth = 0;
                for (const Char& c : lines.back()) lineWidth += advance(c.c) * s;
            }
            lines.back().push_back(ch);
            lineWidth += w;
        }
        return lines;
    };
    // Text that would spill out of its box (too wide, or wrapped to more
    // lines than the box holds) shrinks until it fits, down to half size.
    auto fits = [&](const std::vector<std::vector<Char>>& lines, float s) {
        // Height counts only from two lines up; a single line taller than its box keeps its size.
        if (lineHeight_ * s * static_cast<float>(lines.size()) > height + 0.5f && lines.size() > 1) return false;
        for (const auto& line : lines) {
            float w = 0;
            for (const Char& c : line) w += advance(c.c) * s;
            if (w > width + 0.5f) return false;
        }
        return true;
    };
    std::vector<std::vector<Char>> lines = breakLines(scale);
    const float smallest = scale * 0.5f;
    while (!fits(lines, scale) && scale > smallest) {
        // Each step takes 8% off, and the clamp lands exactly on half size, which ends the loop
        // after at most nine steps even if the text still overflows. Lines are broken again
        // because smaller text fits more per line.
        scale = std::max(smallest, scale * 0.92f);
        lines = breakLines(scale);
    }

    const float lineHeight = lineHeight_ * scale;
    const float total = lineHeight * static_cast<float>(lines.size());
    float top = text.min.y;
    // Two lines of 20 in a box of 100 start 30 down. Text taller than the box gives a negative
    // offset and spills out evenly at both ends.
    if (text.vAlign == VAlign::Middle) top += (height - total) * 0.5f;
    if (text.vAlign == VAlign::Bottom) top += height - total;

    std::vector<GlyphQuad> quads;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        float w = 0;
        for (const Char& c : line) w += advance(c.c) * scale;
        float x = text.min.x;
        if (text.hAlign == HAlign::Center) x += (width - w) * 0.5f;
        if (text.hAlign == HAlign::Right) x += width - w;
        // Glyph offsets are relative to the baseline with y down, so the ascent moves it below the
        // line's top.
        float baseline = top + lineHeight * static_cast<float>(li) + ascent_ * scale;
        for (const Char& c : line) {
            const Glyph* g = find(c.c);
            if (!g) g = find(kReplacement);
            if (!g) continue;
            const auto& p = g->packed;
            // Glyphs without ink get no quad but still move x on.
            if (p.x1 > p.x0 && c.c != ' ') {
                GlyphQuad q;
                q.min = {x + p.xoff * scale, baseline + p.yoff * scale};
                q.max = {x + p.xoff2 * scale, baseline + p.yoff2 * scale};
                q.uvMin = {static_cast<float>(p.x0) / static_cast<float>(width_), static_cast<float>(p.y0) / static_cast<float>(height_)};
                q.uvMax = {static_cast<float>(p.x1) / static_cast<float>(width_), static_cast<float>(p.y1) / static_cast<float>(height_)};
                q.color = c.color;
                quads.push_back(q);
            }
            x += p.xadvance * scale;
        }
    }
    return quads;
}

FontSet::FontSet(std::string regularPath, std::string boldPath) : paths_{std::move(regularPath), std::move(boldPath)} {}
FontSet::~FontSet() = default;

std::size_t FontSet::sizeIndex(float pixelHeight) {
    for (std::size_t i = 0; i < std::size(kSizes); ++i) {
        // Relies on kSizes being ascending. A height of 30 takes the 48 atlas and scales down; 120
        // takes the 96 one and is enlarged.
        if (kSizes[i] >= pixelHeight) return i;
    }
    return std::size(kSizes) - 1;
}

const FontAtlas* FontSet::atlas(bool bold, float pixelHeight) {
    const std::size_t face = bold ? 1 : 0;
    const std::size_t index = sizeIndex(pixelHeight);
    // failed_ remembers a bake that did not work, so a missing font is read and logged once per
    // size rather than on each call.
    if (!atlases_[face][index] && !failed_[face][index]) {
        atlases_[face][index] = FontAtlas::bake(paths_[face], kSizes[index]);
        failed_[face][index] = !atlases_[face][index];
    }
    // The set keeps ownership; a filled slot is never replaced, so the pointer holds as long as
    // the FontSet.
    return atlases_[face][index].get();
}

}  // namespace frontend
