#include "platform/render/EdgeBlocks.h"

#include <algorithm>
#include <cmath>

namespace lc {

namespace {

// Clip-space w below this lies behind the camera (or on it).
constexpr float kNearW = 1e-3f;

// The unit box's corners, bit 0 along x, bit 1 along y, bit 2 along z, and
// its twelve edges: corners that differ in one bit.
constexpr int kBoxEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                  {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// A flat square's corners in order round it, and its four sides.
constexpr int kSquareEdges[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};

void Corners(Vec3 low, Vec3 high, Vec3* out) {
    for (int i = 0; i < 8; ++i) out[i] = Vec3(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
}

// The corners of the shape `type` at unit scale: a box's or the box round
// a round shape's (8), or a flat square's in order round it (4).
int UnitCorners(PrimitiveType type, Vec3* out) {
    const auto square = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        out[0] = a;
        out[1] = b;
        out[2] = c;
        out[3] = d;
        return 4;
    };
    switch (type) {
        case PrimitiveType::Plane: return square(Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(5, 0, 5), Vec3(-5, 0, 5));
        case PrimitiveType::Quad:
            return square(Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0), Vec3(-0.5f, 0.5f, 0));
        case PrimitiveType::Cylinder:
        case PrimitiveType::Capsule: Corners(Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f), out); return 8;
        case PrimitiveType::Box:
        case PrimitiveType::Sphere: break;
    }
    Corners(Vec3(-0.5f), Vec3(0.5f), out);
    return 8;
}

// Whether all the clip-space points lie beyond one side of the view (or
// behind the camera), with a little room for the edges' reach.
bool OutOfView(const Vec4* clip, int count) {
    constexpr float kRoom = 1.02f;
    bool left = true, right = true, below = true, above = true, behind = true;
    for (int i = 0; i < count; ++i) {
        const Vec4& p = clip[i];
        left = left && p.x < -kRoom * p.w;
        right = right && p.x > kRoom * p.w;
        below = below && p.y < -kRoom * p.w;
        above = above && p.y > kRoom * p.w;
        behind = behind && p.w < kNearW;
    }
    return left || right || below || above || behind;
}

// Where the sun's ray through `p` meets the floor.
Vec3 OnFloor(const Vec3& p, const Vec3& lightDir) { return p - lightDir * (p.y / lightDir.y); }

}  // namespace

void EdgeBlocks::Reset(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    columns_ = (width_ + kBlock - 1) / kBlock;
    rows_ = (height_ + kBlock - 1) / kBlock;
    marks_.assign(static_cast<std::size_t>(columns_) * rows_, 0);
}

std::size_t EdgeBlocks::MarkedCount() const {
    return static_cast<std::size_t>(std::count(marks_.begin(), marks_.end(), std::uint8_t{1}));
}

Vec2 EdgeBlocks::ToPixels(const Vec4& clip) const {
    return Vec2((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width_),
                (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height_));
}

void EdgeBlocks::MarkRect(Vec2 low, Vec2 high) {
    if (high.x < 0 || high.y < 0 || low.x >= static_cast<float>(width_) || low.y >= static_cast<float>(height_)) return;
    const auto block = [](float pixels, int count) {
        return std::clamp(static_cast<int>(std::floor(pixels / static_cast<float>(kBlock))), 0, count - 1);
    };
    const int x0 = block(low.x, columns_), x1 = block(high.x, columns_);
    const int y0 = block(low.y, rows_), y1 = block(high.y, rows_);
    for (int y = y0; y <= y1; ++y)
        std::fill(marks_.begin() + static_cast<std::ptrdiff_t>(y * columns_ + x0),
                  marks_.begin() + static_cast<std::ptrdiff_t>(y * columns_ + x1 + 1), std::uint8_t{1});
}

void EdgeBlocks::MarkSegment(Vec4 a, Vec4 b) {
    if (a.w < kNearW && b.w < kNearW) return;
    if (a.w < kNearW) std::swap(a, b);
    if (b.w < kNearW) b = a + (b - a) * ((a.w - kNearW) / (a.w - b.w));
    MarkLine(ToPixels(a), ToPixels(b));
}

void EdgeBlocks::MarkLine(Vec2 p, Vec2 q) {
    // Only the part over the frame (and its reach round it) is walked: a
    // point just in front of the camera projects very far away.
    const Vec2 low(-kReach), high(static_cast<float>(width_) + kReach, static_cast<float>(height_) + kReach);
    float t0 = 0.0f, t1 = 1.0f;
    const Vec2 d = q - p;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < 1e-6f) {
            if (p[axis] < low[axis] || p[axis] > high[axis]) return;
            continue;
        }
        float ta = (low[axis] - p[axis]) / d[axis], tb = (high[axis] - p[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return;
    }
    q = p + d * t1;
    p = p + d * t0;
    // Column by column of blocks along the segment's longer axis, the span
    // of the other axis that the segment crosses there, widened by the
    // reach each way.
    const int along = std::fabs(d.x) >= std::fabs(d.y) ? 0 : 1, across = 1 - along;
    if (p[along] > q[along]) std::swap(p, q);
    const float run = q[along] - p[along];
    const auto acrossAt = [&](float a) {
        return run > 1e-6f ? p[across] + (q[across] - p[across]) * std::clamp((a - p[along]) / run, 0.0f, 1.0f) : p[across];
    };
    const float block = static_cast<float>(kBlock);
    const int first = static_cast<int>(std::floor((p[along] - kReach) / block));
    const int last = static_cast<int>(std::floor((q[along] + kReach) / block));
    for (int c = first; c <= last; ++c) {
        const float a0 = static_cast<float>(c) * block, a1 = a0 + block;
        const float e0 = acrossAt(a0 - kReach), e1 = acrossAt(a1 + kReach);
        Vec2 low, high;
        low[along] = a0;
        high[along] = a1 - 0.5f;
        low[across] = std::min(e0, e1) - kReach;
        high[across] = std::max(e0, e1) + kReach;
        MarkRect(low, high);
    }
}

void EdgeBlocks::MarkHull(const Vec4* points, int count) {
    Vec2 low(1e30f), high(-1e30f);
    const auto take = [&](const Vec4& p) {
        const Vec2 at = ToPixels(p);
        low = glm::min(low, at);
        high = glm::max(high, at);
    };
    // The part in front of the camera lies within the points there and
    // where the lines between them cross to behind it.
    for (int i = 0; i < count; ++i) {
        if (points[i].w >= kNearW) take(points[i]);
        for (int j = i + 1; j < count; ++j)
            if ((points[i].w < kNearW) != (points[j].w < kNearW))
                take(points[i] + (points[j] - points[i]) * ((points[i].w - kNearW) / (points[i].w - points[j].w)));
    }
    if (low.x <= high.x) MarkRect(low - kReach, high + kReach);
}

bool EdgeBlocks::MarkOutline(const Vec4* points, int count) {
    Vec2 pixels[8];
    for (int i = 0; i < count; ++i) {
        if (points[i].w < kNearW) return false;
        pixels[i] = ToPixels(points[i]);
    }
    // The convex hull, by a monotone chain over the points in x order.
    const auto before = [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && before(pixels[j], pixels[j - 1]); --j) std::swap(pixels[j], pixels[j - 1]);
    const auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    Vec2 hull[16];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        while (n >= 2 && cross(hull[n - 2], hull[n - 1], pixels[i]) <= 0) --n;
        hull[n++] = pixels[i];
    }
    for (int i = count - 2, lower = n + 1; i >= 0; --i) {
        while (n >= lower && cross(hull[n - 2], hull[n - 1], pixels[i]) <= 0) --n;
        hull[n++] = pixels[i];
    }
    for (int i = 0; i + 1 < n; ++i) MarkLine(hull[i], hull[i + 1]);
    if (n == 1) MarkLine(hull[0], hull[0]);
    return true;
}

void EdgeBlocks::MarkPrimitives(const std::array<MeshBatch, kPrimitiveTypeCount>& batches, const Mat4& viewProj,
                                const Vec3* lightDir) {
    // A sun almost level throws shadows too long to follow: all of the
    // frame is filtered then.
    if (lightDir && std::fabs(lightDir->y) < 0.05f * glm::length(*lightDir)) {
        std::fill(marks_.begin(), marks_.end(), std::uint8_t{1});
        return;
    }
    Vec3 corners[8];
    Vec4 clip[8];
    for (int k = 0; k < kPrimitiveTypeCount; ++k) {
        const auto type = static_cast<PrimitiveType>(k);
        const MeshBatch& batch = batches[k];
        const bool straight = type == PrimitiveType::Box || type == PrimitiveType::Plane || type == PrimitiveType::Quad;
        const int cornerCount = UnitCorners(type, corners);
        for (std::size_t i = 0; i < batch.instances.size(); ++i) {
            const Mat4& model = batch.instances[i].model;
            Vec3 world[8];
            for (int c = 0; c < cornerCount; ++c) world[c] = Vec3(model * Vec4(corners[c], 1.0f));
            // The shape itself, then (for a caster) its shadow on the floor.
            for (int pass = 0; pass < 2; ++pass) {
                if (pass == 1) {
                    if (!lightDir || i >= batch.casters) break;
                    for (int c = 0; c < cornerCount; ++c) world[c] = OnFloor(world[c], *lightDir);
                }
                for (int c = 0; c < cornerCount; ++c) clip[c] = viewProj * Vec4(world[c], 1.0f);
                if (OutOfView(clip, cornerCount)) continue;
                if (!straight) MarkHull(clip, cornerCount);
                else if (pass == 1 && MarkOutline(clip, cornerCount)) continue;
                else if (cornerCount == 8)
                    for (const auto& e : kBoxEdges) MarkSegment(clip[e[0]], clip[e[1]]);
                else
                    for (const auto& e : kSquareEdges) MarkSegment(clip[e[0]], clip[e[1]]);
            }
        }
    }
}

void EdgeBlocks::Runs(std::vector<Vec2>& marked, std::vector<Vec2>& flat) const {
    marked.clear();
    flat.clear();
    for (int row = 0; row < rows_; ++row) {
        const float y0 = static_cast<float>(row * kBlock), y1 = static_cast<float>(std::min((row + 1) * kBlock, height_));
        for (int start = 0; start < columns_;) {
            const bool mark = Marked(start, row);
            int end = start + 1;
            while (end < columns_ && Marked(end, row) == mark) ++end;
            const float x0 = static_cast<float>(start * kBlock), x1 = static_cast<float>(std::min(end * kBlock, width_));
            std::vector<Vec2>& out = mark ? marked : flat;
            out.insert(out.end(), {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y0), Vec2(x1, y1), Vec2(x0, y1)});
            start = end;
        }
    }
}

}  // namespace lc
