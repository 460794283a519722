/*
 * Builds one RGBA picture holding a grid of icons and finds icons in it by name. The constructor
 * takes baked pixels when their size fits; otherwise Art describes each icon as layers of distance
 * functions and Shade blends those for every pixel. Either way it then records the texture
 * rectangle of each cell, in the order of kNames, with one plain white cell after them. Find
 * compares cleaned-up names with those records and falls back to the white cell.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/render/BakedAtlases.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>

namespace lc {

namespace {

// Shapes are signed distances in cell units: the cell spans -1..1 on both
// axes, y up; negative inside.
float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

// The half size includes the rounded corner, so r must not exceed the smaller half. For half
// (0.95, 0.55), r 0.08 and a point at (1, 0) from the centre, q is (0.13, -0.47) and the result
// 0.13 - 0.08 = 0.05, the gap to the side. The min term gives the depth when the point is inside.
float RoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    const Vec2 q = glm::abs(p - c) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A line with round ends of radius r. h is how far along the line the nearest point lies, clamped
// to its ends; a and b must differ, or the division is by zero.
float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// A convex polygon given counter-clockwise.
float Convex(Vec2 p, const std::vector<Vec2>& v) {
    // The largest of the distances to the edge lines: one positive value means the point is
    // outside. Past a corner this is less than the true distance, but the zero line, where the
    // edge is drawn, is exact.
    float d = -1e9f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Vec2 a = v[i], b = v[(i + 1) % v.size()];
        const Vec2 e = glm::normalize(b - a);
        // Points outward only for counter-clockwise corners: an edge running along +x has its
        // normal at -y. Clockwise corners would turn the shape inside out.
        const Vec2 n(e.y, -e.x);
        d = std::max(d, glm::dot(p - a, n));
    }
    return d;
}

float Star(Vec2 p, float outer, float inner) {
    // Union of the five triangles from the centre to each pair of points.
    float d = 1e9f;
    // Tips are 72 degrees apart, the first straight up, with inner corners 36 degrees to either
    // side. Each piece passed to Convex is a four-cornered kite: centre, inner corner, tip, inner
    // corner.
    for (int k = 0; k < 5; ++k) {
        const float a0 = 1.5707963f + k * 1.2566371f;
        const float a1 = a0 + 0.6283185f;
        const float a2 = a0 - 0.6283185f;
        const Vec2 tip(outer * std::cos(a0), outer * std::sin(a0));
        const Vec2 l(inner * std::cos(a1), inner * std::sin(a1));
        const Vec2 r(inner * std::cos(a2), inner * std::sin(a2));
        d = std::min(d, Convex(p, {Vec2(0.0f), r, tip, l}));
    }
    return d;
}

// One painted shape of an icon. Layers are painted in list order, so later ones cover earlier
// ones.
struct Layer {
    std::function<float(Vec2)> shape;
    Vec4 fill;
    float outline = 0.0f;  // width of a dark edge, cell units
    Vec4 edge{0.12f, 0.1f, 0.1f, 1.0f};
};

// The width of one pixel in cell units, as a cell is 2 units wide.
constexpr float kPixel = 2.0f / SpriteAtlas::kCell;

// Source-over blending with colours not multiplied by alpha. White at half coverage over an empty
// pixel gives alpha 0.5 and colour 0.5 / 0.5 = 1, so soft edges stay white instead of turning
// grey. An alpha of zero returns early to avoid dividing by it.
Vec4 Over(Vec4 dst, Vec4 src, float coverage) {
    const float a = src.w * coverage;
    const float outA = a + dst.w * (1.0f - a);
    if (outA <= 0.0f) return Vec4(0.0f);
    const Vec3 rgb = (Vec3(src) * a + Vec3(dst) * dst.w * (1.0f - a)) / outA;
    return Vec4(rgb, outA);
}

// A ramp one pixel wide for smooth edges: 1 from half a pixel inside, 0.5 on the edge, 0 from half
// a pixel outside.
float Coverage(float d) { return std::clamp(0.5f - d / kPixel, 0.0f, 1.0f); }

Vec4 Shade(Vec2 p, const std::vector<Layer>& layers) {
    Vec4 out(0.0f);
    for (const Layer& l : layers) {
        const float d = l.shape(p);
        if (l.outline > 0) {
            // The whole shape is painted in the edge colour, then the fill over it, shrunk by the
            // outline width. The coin's disc of radius 0.92 with outline 0.07 gets a fill of
            // radius 0.85, so outlines do not enlarge a shape.
            out = Over(out, l.edge, Coverage(d));
            out = Over(out, l.fill, Coverage(d + l.outline));
        } else {
            out = Over(out, l.fill, Coverage(d));
        }
    }
    return out;
}

const Vec4 kWhite(1.0f);
const float kEdge = 0.09f;

// Names must be lower case and match kNames; an unknown one gives no layers, which Shade turns
// into a transparent cell.
std::vector<Layer> Art(std::string_view name) {
    if (name == "coin")
        return {{[](Vec2 p) { return Circle(p, {0, 0}, 0.92f); }, {0.86f, 0.58f, 0.08f, 1}, 0.07f},
                {[](Vec2 p) { return Circle(p, {0, 0}, 0.68f); }, {1.0f, 0.83f, 0.22f, 1}},
                {[](Vec2 p) { return Segment(p, {0, -0.38f}, {0, 0.38f}, 0.1f); }, {0.86f, 0.58f, 0.08f, 1}},
                {[](Vec2 p) { return Circle(p, {-0.3f, 0.32f}, 0.12f); }, {1, 1, 0.85f, 0.8f}}};
    if (name == "cash")
        return {{[](Vec2 p) { return RoundBox(p, {0, 0}, {0.95f, 0.55f}, 0.08f); }, {0.3f, 0.68f, 0.32f, 1}, 0.06f,
                 {0.12f, 0.35f, 0.15f, 1}},
                {[](Vec2 p) { return RoundBox(p, {0, 0}, {0.76f, 0.38f}, 0.05f); }, {0.55f, 0.85f, 0.5f, 1}},
                {[](Vec2 p) { return Circle(p, {0, 0}, 0.26f); }, {0.3f, 0.68f, 0.32f, 1}}};
    auto rounded = [](Vec4 fill, Vec4 edge) {
        return std::vector<Layer>{
            {[](Vec2 p) { return RoundBox(p, {0, 0}, {0.97f, 0.97f}, 0.5f); }, fill, 0.08f, edge}};
    };
    if (name == "buy") return rounded({0.36f, 0.78f, 0.3f, 1}, {0.2f, 0.5f, 0.18f, 1});
    if (name == "unbuy") return rounded({0.62f, 0.63f, 0.64f, 1}, {0.42f, 0.43f, 0.44f, 1});
    if (name == "button") return rounded(kWhite, {0.6f, 0.6f, 0.6f, 1});
    if (name == "panel")
        return {{[](Vec2 p) { return RoundBox(p, {0, 0}, {0.97f, 0.97f}, 0.5f); }, kWhite}};
    if (name == "arrow")
        return {{[](Vec2 p) {
                     // The smaller of two distances joins the shapes, so the outline runs round
                     // the whole arrow and not between head and shaft.
                     return std::min(Convex(p, {{-0.8f, 0.05f}, {0.8f, 0.05f}, {0, 0.9f}}),
                                     RoundBox(p, {0, -0.4f}, {0.32f, 0.5f}, 0.04f));
                 },
                 kWhite, kEdge}};
    if (name == "hand")
        return {{[](Vec2 p) {
                     const float palm = RoundBox(p, {0.05f, -0.45f}, {0.5f, 0.42f}, 0.22f);
                     const float finger = Segment(p, {-0.2f, -0.2f}, {-0.2f, 0.75f}, 0.17f);
                     const float thumb = Segment(p, {0.45f, -0.35f}, {0.75f, 0.0f}, 0.14f);
                     return std::min({palm, finger, thumb});
                 },
                 kWhite, kEdge}};
    if (name == "circle") return {{[](Vec2 p) { return Circle(p, {0, 0}, 0.95f); }, kWhite}};
    if (name == "ring")
        return {{[](Vec2 p) { return std::fabs(Circle(p, {0, 0}, 0.8f)) - 0.14f; }, kWhite}};
    if (name == "star") return {{[](Vec2 p) { return Star(p, 0.95f, 0.42f); }, kWhite}};
    if (name == "check")
        return {{[](Vec2 p) {
                     return std::min(Segment(p, {-0.65f, 0.0f}, {-0.2f, -0.5f}, 0.16f),
                                     Segment(p, {-0.2f, -0.5f}, {0.7f, 0.6f}, 0.16f));
                 },
                 kWhite, kEdge}};
    if (name == "smile")
        return {{[](Vec2 p) { return Circle(p, {0, 0}, 0.92f); }, {1.0f, 0.84f, 0.25f, 1}, 0.07f},
                {[](Vec2 p) { return std::min(Circle(p, {-0.32f, 0.25f}, 0.12f), Circle(p, {0.32f, 0.25f}, 0.12f)); },
                 {0.2f, 0.15f, 0.1f, 1}},
                {[](Vec2 p) {
                     // The larger of two distances keeps what the shapes share: a ring from 0.43
                     // to 0.57 round (0, 0.05), cut to the part below y = -0.1, which leaves the
                     // mouth.
                     return std::max(std::fabs(Circle(p, {0, 0.05f}, 0.5f)) - 0.07f, p.y + 0.1f);
                 },
                 {0.2f, 0.15f, 0.1f, 1}}};
    if (name == "person")
        return {{[](Vec2 p) {
                     return std::min(Circle(p, {0, 0.45f}, 0.34f), RoundBox(p, {0, -0.55f}, {0.62f, 0.38f}, 0.3f));
                 },
                 kWhite, kEdge}};
    if (name == "computer")
        return {{[](Vec2 p) {
                     return std::min({RoundBox(p, {0, 0.2f}, {0.85f, 0.58f}, 0.08f),
                                      RoundBox(p, {0, -0.55f}, {0.12f, 0.2f}, 0.0f),
                                      RoundBox(p, {0, -0.8f}, {0.5f, 0.08f}, 0.04f)});
                 },
                 kWhite, kEdge},
                {[](Vec2 p) { return RoundBox(p, {0, 0.22f}, {0.68f, 0.42f}, 0.03f); }, {0.25f, 0.55f, 0.9f, 1}}};
    if (name == "lightning")
        return {{[](Vec2 p) {
                     // The triangles overlap between y = -0.05 and 0.1, so the bolt has no gap in
                     // the middle.
                     return std::min(Convex(p, {{0.15f, 0.95f}, {-0.55f, -0.05f}, {0.05f, -0.05f}}),
                                     Convex(p, {{-0.05f, 0.1f}, {-0.15f, -0.95f}, {0.55f, 0.1f}}));
                 },
                 {1.0f, 0.85f, 0.2f, 1}, kEdge}};
    return {};
}

// The position here is the cell number, so baked pixels must follow the same order. A new name
// needs a branch in Art as well.
constexpr std::array<const char*, 16> kNames = {"coin",   "cash",   "buy",  "unbuy", "button", "panel",
                                                "arrow",  "hand",   "circle", "ring", "star",  "check",
                                                "smile",  "person", "computer", "lightning"};

bool IsRounded(std::string_view n) { return n == "buy" || n == "unbuy" || n == "button" || n == "panel"; }

// The cast matters because tolower is undefined for negative char values.
std::string Normalized(std::string_view name) {
    std::string s;
    for (char c : name) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

SpriteAtlas::SpriteAtlas(bool useBaked) {
    constexpr int kColumns = 8;
    // Rounds up, counting the extra white cell: 16 names make 17 cells, and (17 + 7) / 8 = 3 rows.
    const int rows = (static_cast<int>(kNames.size()) + 1 + kColumns - 1) / kColumns;
    width_ = kColumns * kCell;
    height_ = rows * kCell;
    // The build drew the same pictures already; only the cells are laid out.
    const baked_atlases::Picture* baked = useBaked ? baked_atlases::Sprites() : nullptr;
    // Baked pixels of another size cannot match this grid, so the icons are then drawn here
    // instead.
    const bool drawn = baked && baked->width == width_ && baked->height == height_;
    const std::size_t bytes = static_cast<std::size_t>(width_) * height_ * 4;
    if (drawn)
        pixels_.assign(baked->pixels, baked->pixels + bytes);
    else
        pixels_.assign(bytes, 0);
    auto cellOf = [&](int index) {
        const int cx = index % kColumns, cy = index / kColumns;
        return std::pair{cx * kCell, cy * kCell};
    };
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const auto [x0, y0] = cellOf(static_cast<int>(i));
        const std::vector<Layer> layers = drawn ? std::vector<Layer>{} : Art(kNames[i]);
        for (int y = 0; y < kCell && !drawn; ++y)
            for (int x = 0; x < kCell; ++x) {
                // Samples the pixel's middle. Row 0 is the bottom of the icon, because y points up
                // in cell units.
                const Vec2 p((x + 0.5f) * kPixel - 1.0f, (y + 0.5f) * kPixel - 1.0f);
                const Vec4 c = Shade(p, layers);
                std::uint8_t* px = &pixels_[(static_cast<std::size_t>(y0 + y) * width_ + x0 + x) * 4];
                for (int k = 0; k < 4; ++k) px[k] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
            }
        // Half a pixel in, so filtering never reaches the next cell.
        SpriteCell cell;
        cell.uvMin = Vec2((x0 + 0.5f) / width_, (y0 + 0.5f) / height_);
        cell.uvMax = Vec2((x0 + kCell - 0.5f) / width_, (y0 + kCell - 0.5f) / height_);
        cell.border = IsRounded(kNames[i]) ? 0.3f : 0.0f;
        entries_.push_back({kNames[i], cell});
    }
    // The last cell is solid white: plain rectangles sample its middle.
    const auto [wx, wy] = cellOf(static_cast<int>(kNames.size()));
    for (int y = 0; y < kCell && !drawn; ++y)
        for (int x = 0; x < kCell; ++x)
            std::fill_n(&pixels_[(static_cast<std::size_t>(wy + y) * width_ + wx + x) * 4], 4, std::uint8_t{255});
    // Both corners are the same point, so a rectangle of any size reads the middle of the white
    // cell, away from its neighbours.
    const Vec2 mid((wx + kCell * 0.5f) / width_, (wy + kCell * 0.5f) / height_);
    plain_.uvMin = plain_.uvMax = mid;
    plain_.plain = true;
}

// Exact match only; null when the name is not there.
const SpriteCell* SpriteAtlas::Lookup(std::string_view name) const {
    for (const Entry& e : entries_)
        if (name == e.name) return &e.cell;
    return nullptr;
}

// The returned reference points into the atlas and must not outlive it.
const SpriteCell& SpriteAtlas::Find(std::string_view name) const {
    std::string n = Normalized(name);
    if (const SpriteCell* c = Lookup(n)) return *c;
    // The full name is tried first, then without trailing digits and separators: "Coin_02" becomes
    // "coin_02", then "coin". A name made only of these ends up empty and gets the plain cell.
    while (!n.empty() && (std::isdigit(static_cast<unsigned char>(n.back())) || n.back() == '_' || n.back() == '-' ||
                          n.back() == ' '))
        n.pop_back();
    if (const SpriteCell* c = Lookup(n)) return *c;
    return plain_;
}

}  // namespace lc
