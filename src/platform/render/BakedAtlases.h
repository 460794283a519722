#pragma once
// The font and sprite atlases as the build drew them, so that start-up
// copies them instead of drawing them again. The build's own baking tool
// has none (it draws them), and a build without the font has no font.
#include <cstddef>
#include <cstdint>

#include "platform/render/TextAtlas.h"

namespace lc::baked_atlases {

struct Font {
    float ascent = 0, descent = 0;
    int width = 0, height = 0;
    const Glyph* glyphs = nullptr;  // by code point
    std::size_t glyphCount = 0;
    const std::uint8_t* pixels = nullptr;  // one byte a pixel, row 0 at the bottom
};

struct Picture {
    int width = 0, height = 0;
    const std::uint8_t* pixels = nullptr;  // RGBA, row 0 at the bottom
};

// The atlas of TextAtlas::kDefaultFont, or nullptr.
const Font* DefaultFont();
// The pixels of SpriteAtlas, or nullptr.
const Picture* Sprites();

}  // namespace lc::baked_atlases
