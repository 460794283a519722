/*
 * Fills a glyph table and a one-byte-a-pixel distance field bitmap, either by rasterising a
 * TrueType file with stb_truetype or by copying tables built in advance, then answers glyph and
 * width queries. One of the two loaders has to succeed before Find or LineWidth is used, since
 * both index the glyph table, which starts empty. LineWidth decodes with NextCodepoint and looks
 * characters up with Find, so a measured line counts the same '?' fallback that a direct lookup
 * returns.
 */
#include "platform/render/TextAtlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "platform/render/BakedAtlases.h"
#include "platform/render/RenderError.h"

namespace lc {

namespace {
constexpr int kPadding = 6;  // pixels of distance field around each glyph
constexpr unsigned char kOnEdge = 128;
// Field units per pixel, about 21.3: the value falls from 128 on the edge to 0 six pixels outside
// it, just where the padding ends.
constexpr float kDistanceScale = 128.0f / kPadding;
}  // namespace

void TextAtlas::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw FontError("font not found: " + path + " (install the Debian package fonts-dejavu-core)");
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (data.size() < 12 || offset < 0 || !stbtt_InitFont(&font, data.data(), offset)) {
        throw FontError("not a TrueType font: " + path);
    }
    const float scale = stbtt_ScaleForPixelHeight(&font, kBakedSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &asc, &desc, &gap);
    ascent_ = asc * scale;
    descent_ = -desc * scale;

    width_ = 1024;
    height_ = 1024;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
    // Slots the loop below doesn't fill keep an advance of 0, which Find takes as absent.
    glyphs_.assign(128, Glyph{});
    // Shelf packing, rows from the top of the bitmap as stb writes them;
    // flipped at the end so row 0 is the bottom like every GL texture.
    int penX = 1, penY = 1, shelf = 0;
    for (char32_t cp = 32; cp < 127; ++cp) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&font, scale, static_cast<int>(cp), kPadding, kOnEdge,
                                                   kDistanceScale, &w, &h, &xoff, &yoff);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, static_cast<int>(cp), &advance, &bearing);
        Glyph& g = glyphs_[cp];
        // Stored before the blank test, so a space still moves the pen.
        g.advance = advance * scale;
        if (!sdf) continue;  // a blank glyph (space)
        // With penX = 970 and w = 60, 970 + 60 + 1 = 1031 exceeds 1024, so the glyph opens a new
        // row under the tallest one of this row.
        if (penX + w + 1 > width_) {
            penX = 1;
            penY += shelf + 1;
            shelf = 0;
        }
        if (penY + h + 1 > height_) {
            stbtt_FreeSDF(sdf, nullptr);
            throw FontError("font atlas too small for " + path);
        }
        for (int y = 0; y < h; ++y)
            std::memcpy(&pixels_[static_cast<std::size_t>(penY + y) * width_ + penX], sdf + y * w, w);
        stbtt_FreeSDF(sdf, nullptr);
        // In the flipped atlas the glyph's top row sits at height - penY.
        g.uvMin = Vec2(static_cast<float>(penX) / width_, static_cast<float>(height_ - penY - h) / height_);
        g.uvMax = Vec2(static_cast<float>(penX + w) / width_, static_cast<float>(height_ - penY) / height_);
        g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
        // stb measures yoff downwards from the baseline to the top row: yoff = -40 and h = 50 put
        // the bottom at -10, ten pixels below the baseline.
        g.offset = Vec2(static_cast<float>(xoff), static_cast<float>(-(yoff + h)));
        penX += w + 1;
        shelf = std::max(shelf, h);
    }
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_,
                         pixels_.begin() + static_cast<std::ptrdiff_t>(y + 1) * width_,
                         pixels_.begin() + static_cast<std::ptrdiff_t>(height_ - 1 - y) * width_);
}

bool TextAtlas::LoadBaked() {
    const baked_atlases::Font* baked = baked_atlases::DefaultFont();
    if (!baked) return false;
    ascent_ = baked->ascent;
    descent_ = baked->descent;
    width_ = baked->width;
    height_ = baked->height;
    glyphs_.assign(baked->glyphs, baked->glyphs + baked->glyphCount);
    pixels_.assign(baked->pixels, baked->pixels + static_cast<std::size_t>(width_) * height_);
    return true;
}

const Glyph& TextAtlas::Find(char32_t cp) const {
    if (cp < glyphs_.size() && (glyphs_[cp].advance > 0 || cp == 32)) return glyphs_[cp];
    return glyphs_['?'];
}

// Needs i < s.size(). The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC. When a continuation
// byte is missing, i stays on the byte that broke the sequence, so the next call decodes that byte
// afresh.
char32_t TextAtlas::NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
    else return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

// Stops at the first newline and adds up plain advances without kerning; empty text gives 0.
float TextAtlas::LineWidth(std::string_view s) const {
    float w = 0;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = NextCodepoint(s, i);
        if (cp == '\n') break;
        w += Find(cp).advance;
    }
    return w;
}

}  // namespace lc
