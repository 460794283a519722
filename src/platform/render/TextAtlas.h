#pragma once
// The one font atlas of the game: the glyphs of DejaVu Sans Bold as signed
// distance fields, so one texture draws crisp text at any size. Printable
// ASCII is baked (the game's texts are prices, counts and short English
// words); other characters draw as '?'.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Math.h"

namespace lc {

struct Glyph {
    Vec2 uvMin{0.0f}, uvMax{0.0f};
    Vec2 offset{0.0f};  // bottom left of the quad from the pen, pixels at the baked size, y up
    Vec2 size{0.0f};    // pixels at the baked size
    float advance = 0;  // pixels at the baked size
};

class TextAtlas {
public:
    // From Debian's fonts-dejavu-core.
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr float kBakedSize = 48.0f;  // line height in pixels of the baked glyphs

    // Reads and bakes a TrueType font; throws FontError, one line naming the
    // file, when it is missing or no font.
    void Load(const std::string& ttfPath);
    // Takes the atlas of kDefaultFont that the build baked; false when the
    // build had no such font.
    bool LoadBaked();

    const Glyph& Find(char32_t codepoint) const;
    // Every glyph by code point, blank ones included.
    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    float ascent() const { return ascent_; }    // baked pixels above the baseline
    float descent() const { return descent_; }  // baked pixels below it (positive)
    // Width in baked pixels of one line of UTF-8 text.
    float LineWidth(std::string_view utf8) const;
    // The SDF value that marks a glyph's edge, 0..1.
    static constexpr float kEdge = 0.5f;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // one byte a pixel, row 0 at the bottom

    // Next code point of UTF-8 text from `i` (advanced); U+FFFD for broken bytes.
    static char32_t NextCodepoint(std::string_view utf8, std::size_t& i);

private:
    std::vector<Glyph> glyphs_;  // by code point 0..127
    float ascent_ = 0, descent_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace lc
