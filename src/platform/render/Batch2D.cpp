/*
 * Turns pictures and text into triangles appended to one vertex list in call order, six vertices
 * to a quad. Picture chooses between nine slices for a full picture, a cropped quad for a straight
 * fill and a fan of triangles for a radial one, while Text lays out glyph quads line by line. They
 * work in the x, y of a plane and let its matrix carry each corner to 3D. Every vertex carries its
 * own colour and mode, so pictures and text can share the list, which grows until Clear.
 */
#include "platform/render/Batch2D.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextAtlas.h"

namespace lc {

namespace {
Vec3 On(const Mat4& plane, float x, float y) { return Vec3(plane * Vec4(x, y, 0.0f, 1.0f)); }
}  // namespace

std::uint32_t Batch2D::Pack(const Color& c) {
    // Clamping first keeps a channel outside 0 to 1 from spilling into its neighbour's bits; 0.5
    // becomes 128.
    auto b = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Red takes the lowest byte, which a little-endian machine stores first. Opaque red packs to
    // 0xFF0000FF.
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void Batch2D::Quad(const Vec3 (&p)[4], Vec2 uvMin, Vec2 uvMax, const Color& color, float mode) {
    const std::uint32_t c = Pack(color);
    const Vec2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) Vertex(p[i], uv[i], c, mode);
}

void Batch2D::Picture(const Mat4& plane, const PixelRect& rect, const SpriteCell& cell, const Color& color,
                      float fillAmount, FillMethod fill) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f || color.a <= 0.0f || rect.size.x == 0.0f || rect.size.y == 0.0f) return;
    const std::uint32_t c = Pack(color);
    // Only a full picture goes through the slices that keep its corners; a straight partial fill
    // below stretches the cell over a single quad.
    if (f >= 1.0f) {
        Sliced(plane, rect, cell, c);
        return;
    }
    if (fill == FillMethod::Radial) {
        Radial(plane, rect, cell, c, f);
        return;
    }
    PixelRect part = rect;
    Vec2 uvMax = cell.uvMax;
    const int axis = fill == FillMethod::Horizontal ? 0 : 1;
    // Size and uv shrink by the same share, so the picture is cut off rather than squeezed: at f =
    // 0.25 a rect 200 wide gives a quad 50 wide showing the first quarter of the cell.
    part.size[axis] *= f;
    uvMax[axis] = cell.uvMin[axis] + (cell.uvMax[axis] - cell.uvMin[axis]) * f;
    const Vec3 q[4] = {On(plane, part.min.x, part.min.y), On(plane, part.min.x + part.size.x, part.min.y),
                       On(plane, part.min.x + part.size.x, part.min.y + part.size.y),
                       On(plane, part.min.x, part.min.y + part.size.y)};
    const Vec2 uv[4] = {cell.uvMin, {uvMax.x, cell.uvMin.y}, uvMax, {cell.uvMin.x, uvMax.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) Vertex(q[i], uv[i], c, kSpriteMode);
}

void Batch2D::Sliced(const Mat4& plane, const PixelRect& rect, const SpriteCell& cell, std::uint32_t c) {
    // Column and row edges: the corners keep a share of the shorter side.
    const float corner = cell.border > 0 ? std::min(std::fabs(rect.size.x), std::fabs(rect.size.y)) * cell.border : 0;
    // The uv border is a share of each cell axis, but the corner on the plane is one length for
    // both, so corners stay square: a 200 x 50 rect with a border of 0.25 gets corners of 12.5.
    const Vec2 uvBorder = (cell.uvMax - cell.uvMin) * cell.border;
    float xs[4] = {rect.min.x, rect.min.x + corner, rect.min.x + rect.size.x - corner, rect.min.x + rect.size.x};
    float ys[4] = {rect.min.y, rect.min.y + corner, rect.min.y + rect.size.y - corner, rect.min.y + rect.size.y};
    float us[4] = {cell.uvMin.x, cell.uvMin.x + uvBorder.x, cell.uvMax.x - uvBorder.x, cell.uvMax.x};
    float vs[4] = {cell.uvMin.y, cell.uvMin.y + uvBorder.y, cell.uvMax.y - uvBorder.y, cell.uvMax.y};
    const int n = corner > 0 ? 3 : 1;
    if (n == 1) {
        // With one slice the loops read only entries 0 and 1, so the far edges move into entry 1.
        xs[1] = xs[3], ys[1] = ys[3], us[1] = us[3], vs[1] = vs[3];
    }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const Vec3 q[4] = {On(plane, xs[i], ys[j]), On(plane, xs[i + 1], ys[j]), On(plane, xs[i + 1], ys[j + 1]),
                               On(plane, xs[i], ys[j + 1])};
            const Vec2 uv[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
            for (int k : {0, 1, 2, 0, 2, 3}) Vertex(q[k], uv[k], c, kSpriteMode);
        }
}

void Batch2D::Radial(const Mat4& plane, const PixelRect& rect, const SpriteCell& cell, std::uint32_t c, float fill) {
    // Clockwise from twelve o'clock, in eight slices that each end on one
    // edge of the rectangle, so every slice is one exact triangle.
    const Vec2 center = rect.min + rect.size * 0.5f;
    const Vec2 half = rect.size * 0.5f;
    const Vec2 uvCenter = (cell.uvMin + cell.uvMax) * 0.5f;
    const Vec2 uvHalf = (cell.uvMax - cell.uvMin) * 0.5f;
    auto edgePoint = [](float turns) {
        const float a = turns * 6.2831853f;
        const Vec2 d(std::sin(a), std::cos(a));
        // Dividing by the larger component pushes the direction out to the square from -1 to 1; an
        // eighth of a turn lands on its corner (1, 1).
        return d / std::max(std::fabs(d.x), std::fabs(d.y));
    };
    const float end = fill * 8.0f;
    // A fill of 0.3 makes end 2.4: slices 0 and 1 are whole, and slice 2 stops at 2.4.
    for (int k = 0; k < 8 && k < end; ++k) {
        const Vec2 a = edgePoint(k / 8.0f);
        const Vec2 b = edgePoint(std::min(end, k + 1.0f) / 8.0f);
        Vertex(On(plane, center.x, center.y), uvCenter, c, kSpriteMode);
        Vertex(On(plane, center.x + a.x * half.x, center.y + a.y * half.y), uvCenter + a * uvHalf, c, kSpriteMode);
        Vertex(On(plane, center.x + b.x * half.x, center.y + b.y * half.y), uvCenter + b * uvHalf, c, kSpriteMode);
    }
}

void Batch2D::Text(const TextAtlas& font, const Mat4& plane, const PixelRect& rect, std::string_view text,
                   float pixelSize, TextAlignment alignment, const Color& color, float mode) {
    if (text.empty() || pixelSize <= 0 || color.a <= 0) return;
    const std::uint32_t c = Pack(color);
    const float s = pixelSize / TextAtlas::kBakedSize;
    const float lineHeight = (font.ascent() + font.descent()) * s;
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    const float blockTop = rect.min.y + rect.size.y * 0.5f + lineHeight * static_cast<float>(lines) * 0.5f;
    float baseline = blockTop - font.ascent() * s;
    std::size_t start = 0;
    // The test includes text.size() so that a final newline yields one more, empty line, as the
    // count above assumes; the last pass sets start past the end and stops the loop.
    while (start <= text.size()) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) stop = text.size();
        const std::string_view line = text.substr(start, stop - start);
        const float w = font.LineWidth(line) * s;
        float x = rect.min.x;
        if (alignment == TextAlignment::Center) x += (rect.size.x - w) * 0.5f;
        else if (alignment == TextAlignment::Right) x += rect.size.x - w;
        for (std::size_t i = 0; i < line.size();) {
            // The loop has no step of its own: NextCodepoint has to move i past the character it
            // reads.
            const Glyph& g = font.Find(TextAtlas::NextCodepoint(line, i));
            // A glyph without width adds no vertices but still moves x on by its advance.
            if (g.size.x > 0) {
                const float x0 = x + g.offset.x * s, y0 = baseline + g.offset.y * s;
                const float x1 = x0 + g.size.x * s, y1 = y0 + g.size.y * s;
                const Vec3 q[4] = {On(plane, x0, y0), On(plane, x1, y0), On(plane, x1, y1), On(plane, x0, y1)};
                const Vec2 uv[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
                for (int k : {0, 1, 2, 0, 2, 3}) Vertex(q[k], uv[k], c, mode);
            }
            x += g.advance * s;
        }
        baseline -= lineHeight;
        start = stop + 1;
    }
}

}  // namespace lc
