#pragma once
// Which 8 x 8 pixel blocks of a frame can hold an edge for the edge filter
// to smooth: along the edges of every box, plane and quad, over the whole of
// the round shapes, and along their shadows on the floor (y = 0). The rest
// of the frame is flat colour, which the filter would leave as it is: a
// software rasteriser copies those blocks for a fifth of the filter's cost.
// Worked out from the primitives' places alone; no GL here.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/SceneCollector.h"
#include "platform/scene/Math.h"

namespace lc {

class EdgeBlocks {
public:
    static constexpr int kBlock = 8;
    // How far from an edge, in pixels, the filter can change a pixel (one
    // neighbour each side) with room for the rasteriser's rounding.
    static constexpr float kReach = 3.0f;

    // A frame of `width` x `height` pixels with no block marked.
    void Reset(int width, int height);
    // Marks what the primitives of `batches` can put an edge on, seen
    // through `viewProj`; with `lightDir`, their shadows on the floor too.
    void MarkPrimitives(const std::array<MeshBatch, kPrimitiveTypeCount>& batches, const Mat4& viewProj,
                        const Vec3* lightDir);
    // The blocks within kReach of the segment between two clip-space
    // points, the part in front of the camera.
    void MarkSegment(Vec4 a, Vec4 b);
    // The blocks of the screen box round the part of the clip-space
    // points' hull in front of the camera.
    void MarkHull(const Vec4* points, int count);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool Marked(int column, int row) const { return marks_[static_cast<std::size_t>(row) * columns_ + column] != 0; }
    std::size_t MarkedCount() const;
    // Two triangles (pixel corners, origin bottom left) for each run of
    // marked blocks along a row into `marked`, and for each run of the
    // others into `flat`; together they cover the frame once.
    void Runs(std::vector<Vec2>& marked, std::vector<Vec2>& flat) const;

private:
    Vec2 ToPixels(const Vec4& clip) const;
    // The blocks within kReach of the segment between two points in pixels.
    void MarkLine(Vec2 p, Vec2 q);
    // The outline of the clip-space points' convex hull on the frame (a
    // box's shadow on the floor); false, marking nothing, when a point
    // lies behind the camera.
    bool MarkOutline(const Vec4* points, int count);
    // The blocks that a rectangle of pixels overlaps.
    void MarkRect(Vec2 low, Vec2 high);

    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<std::uint8_t> marks_;
};

}  // namespace lc
