#pragma once
// Flat pictures and text as textured triangles, collected in drawing order
// so a whole layer (the interface, or the scene's sprites and labels) goes
// to the GPU in one draw call. Builds plain vertex arrays; no GL here.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceLayout.h"
#include "platform/ui/TextLabel.h"

namespace lc {

struct SpriteCell;
class TextAtlas;

struct BatchVertex {
    Vec3 position;
    Vec2 uv;
    std::uint32_t color;  // RGBA, one byte each, red first in memory
    float mode;           // one of the modes below
};

class Batch2D {
public:
    static constexpr float kSpriteMode = 0.0f;  // samples the sprite atlas
    static constexpr float kTextMode = 1.0f;    // samples the font's distance field
    static constexpr float kOutlinedTextMode = 2.0f;  // the same with a dark rim, for labels over the scene

    void Clear() { vertices_.clear(); }
    const std::vector<BatchVertex>& vertices() const { return vertices_; }

    // A quad from its corners in order bottom left, bottom right, top right,
    // top left.
    void Quad(const Vec3 (&corners)[4], Vec2 uvMin, Vec2 uvMax, const Color& color, float mode);

    // A picture filling `rect` of a plane (`plane` maps its x, y to 3D).
    // Rounded pictures keep their corners when stretched; a fill below 1
    // shows part of the picture.
    void Picture(const Mat4& plane, const PixelRect& rect, const SpriteCell& cell, const Color& color,
                 float fillAmount = 1.0f, FillMethod fill = FillMethod::Horizontal);

    // Text in `rect` of a plane: lines centred as a block on the rect's
    // height and aligned on its width; `pixelSize` is the line height in
    // plane units. An empty rect centres the text on its point.
    void Text(const TextAtlas& font, const Mat4& plane, const PixelRect& rect, std::string_view text,
              float pixelSize, TextAlignment alignment, const Color& color, float mode = kTextMode);

    static std::uint32_t Pack(const Color& c);

private:
    void Vertex(const Vec3& p, Vec2 uv, std::uint32_t color, float mode) {
        vertices_.push_back({p, uv, color, mode});
    }
    void Sliced(const Mat4& plane, const PixelRect& rect, const SpriteCell& cell, std::uint32_t color);
    void Radial(const Mat4& plane, const PixelRect& rect, const SpriteCell& cell, std::uint32_t color, float fill);
    std::vector<BatchVertex> vertices_;
};

}  // namespace lc
