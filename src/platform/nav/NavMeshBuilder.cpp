#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/nav/NavMesh.h"

namespace lc {

namespace {

using Corners = std::array<Vec3, 8>;

// Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z.
Corners WorldCorners(const NavMeshBuilder::Box& box) {
    Corners out;
    for (int i = 0; i < 8; ++i) {
        const Vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        out[i] = Vec3(box.toWorld * Vec4(box.center + box.size * sign, 1.0f));
    }
    return out;
}

// The six faces of a box as triangles over its corners, each walkable only
// when it faces up no steeper than the slope limit.
void AddBoxTriangles(const NavMeshBuilder::Box& box, float minUpNormal, std::vector<float>& verts,
                     std::vector<int>& tris, std::vector<unsigned char>& areas) {
    const Corners c = WorldCorners(box);
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vec3& p : c) verts.insert(verts.end(), {p.x, p.y, p.z});
    const glm::mat3 linear(box.toWorld);
    for (int axis = 0; axis < 3; ++axis) {
        const int u = 1 << ((axis + 1) % 3);
        const int v = 1 << ((axis + 2) % 3);
        for (int side = 0; side < 2; ++side) {
            const int k = side ? (1 << axis) : 0;
            const int quad[4] = {k, k | u, k | u | v, k | v};
            Vec3 normal = glm::cross(c[quad[1]] - c[quad[0]], c[quad[2]] - c[quad[0]]);
            Vec3 outward(0.0f);
            outward[axis] = side ? 1.0f : -1.0f;
            // A linear map keeps its image of the local axis on the outer side
            // of the face, whatever the scale (even a flat box).
            if (glm::dot(normal, linear * outward) < 0) normal = -normal;
            const float len = glm::length(normal);
            const bool walkable = len > 1e-12f && normal.y / len >= minUpNormal;
            const unsigned char area = walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
            tris.insert(tris.end(), {base + quad[0], base + quad[1], base + quad[2]});
            tris.insert(tris.end(), {base + quad[0], base + quad[2], base + quad[3]});
            areas.insert(areas.end(), {area, area});
        }
    }
}

float Cross2(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise convex hull of the box's outline seen from above.
std::vector<Vec2> Footprint(const Corners& c) {
    std::vector<Vec2> pts;
    for (const Vec3& p : c) pts.emplace_back(p.x, p.z);
    std::sort(pts.begin(), pts.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross2(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// Whether the square cell [lo, hi] and the convex outline overlap by more
// than a hair (separating axes: the square's two and the outline's edges).
bool CellOverlaps(const Vec2& lo, const Vec2& hi, const std::vector<Vec2>& hull) {
    constexpr float kHair = 1e-4f;
    Vec2 hmin(std::numeric_limits<float>::max()), hmax(std::numeric_limits<float>::lowest());
    for (const Vec2& p : hull) {
        hmin = glm::min(hmin, p);
        hmax = glm::max(hmax, p);
    }
    if (hmax.x <= lo.x + kHair || hmin.x >= hi.x - kHair || hmax.y <= lo.y + kHair || hmin.y >= hi.y - kHair)
        return false;
    const Vec2 square[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Vec2& a = hull[i];
        const Vec2 edge = hull[(i + 1) % hull.size()] - a;
        const float len = glm::length(edge);
        if (len < 1e-9f) continue;
        // Inside of a counter-clockwise outline is to the left of each edge.
        float best = std::numeric_limits<float>::lowest();
        for (const Vec2& s : square) best = std::max(best, (edge.x * (s.y - a.y) - edge.y * (s.x - a.x)) / len);
        if (best <= kHair) return false;
    }
    return true;
}

bool Inside(const Vec2& p, const std::vector<Vec2>& hull) {
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Vec2& a = hull[i];
        const Vec2 edge = hull[(i + 1) % hull.size()] - a;
        if (edge.x * (p.y - a.y) - edge.y * (p.x - a.x) < 0) return false;
    }
    return true;
}

// The outline's least width across any of its edges.
float Thinnest(const std::vector<Vec2>& hull) {
    float thinnest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Vec2& a = hull[i];
        const Vec2 edge = hull[(i + 1) % hull.size()] - a;
        const float len = glm::length(edge);
        if (len < 1e-9f) continue;
        float widest = 0;
        for (const Vec2& p : hull) widest = std::max(widest, (edge.x * (p.y - a.y) - edge.y * (p.x - a.x)) / len);
        thinnest = std::min(thinnest, widest);
    }
    return thinnest;
}

// Fills every column an obstacle stands in, solid from its bottom to its top,
// so that no floor inside it stays walkable however tall it is. A column
// counts when its centre is inside the outline, which keeps edges true to
// half a cell either way; a wall thinner than a cell takes every column it
// touches, so that it never leaves a gap.
bool AddSolidBox(rcContext& ctx, rcHeightfield& hf, const NavMeshBuilder::Box& box, int flagMergeThr) {
    const Corners c = WorldCorners(box);
    float ymin = c[0].y, ymax = c[0].y;
    for (const Vec3& p : c) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    const std::vector<Vec2> hull = Footprint(c);
    if (hull.size() < 3) return true;  // no area seen from above
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec2& p : hull) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float cs = hf.cs;
    const bool thin = Thinnest(hull) < cs;
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.y - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.y - hf.bmin[2]) / cs)));
    const float bottom = (ymin - hf.bmin[1]) / hf.ch;
    const float top = (ymax - hf.bmin[1]) / hf.ch;
    if (top < 0) return true;  // entirely below the floors
    const int smin = std::clamp(static_cast<int>(std::floor(bottom)), 0, RC_SPAN_MAX_HEIGHT - 1);
    const int smax = std::clamp(static_cast<int>(std::ceil(top)), smin + 1, RC_SPAN_MAX_HEIGHT);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const Vec2 cellLo(hf.bmin[0] + x * cs, hf.bmin[2] + z * cs);
            if (thin ? !CellOverlaps(cellLo, cellLo + Vec2(cs), hull) : !Inside(cellLo + Vec2(cs * 0.5f), hull)) continue;
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                           RC_NULL_AREA, flagMergeThr))
                return false;
        }
    return true;
}

template <class T, void (*Free)(T*)>
struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

}  // namespace

NavMeshBuilder::Area NavMeshBuilder::AreaOf(const Box& box) {
    Area a;
    for (const Vec3& p : WorldCorners(box)) {
        a.min = glm::min(a.min, Vec2(p.x, p.z));
        a.max = glm::max(a.max, Vec2(p.x, p.z));
    }
    return a;
}

NavMeshBuilder::NavMeshBuilder(const NavBuildSettings& s, const std::vector<Box>& floors) : settings_(s) {
    Area all;
    for (const Box& b : floors) all.Add(AreaOf(b));
    if (all.empty()) return;
    const float extent = std::max(all.max.x - all.min.x, all.max.y - all.min.y);
    cellSize_ = std::max(s.cellSize, extent / static_cast<float>(std::max(16, s.maxCellsPerSide)));
    // Whole cells, with a little slack for a setting that is a fraction of
    // another (a cell a third of the radius is 3 cells, not 3.0000001).
    constexpr float kSlack = 1e-3f;
    walkableHeight_ = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight - kSlack));
    walkableClimb_ = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight + kSlack));
    walkableRadius_ = static_cast<int>(std::ceil(s.agentRadius / cellSize_ - kSlack));
    // A tile sees this far past its edges, so that what stands just across
    // one carves it as it carves its neighbour.
    border_ = walkableRadius_ + 3;
    tileCells_ = std::max(8, s.tileCells);
    floorTiles_ = TilesTouching(all, 0.0f);
    // However far the floors reach, a tile count Detour can number: coarser
    // tiles for a huge floor.
    while (floorTiles_.count() > kMostTiles) {
        tileCells_ *= 2;
        floorTiles_ = TilesTouching(all, 0.0f);
    }
}

NavMeshBuilder::TileRange NavMeshBuilder::TilesTouching(const Area& area, float pad) const {
    const float w = tileWidth();
    TileRange r;
    r.x0 = static_cast<int>(std::floor((area.min.x - pad) / w));
    r.z0 = static_cast<int>(std::floor((area.min.y - pad) / w));
    r.x1 = static_cast<int>(std::floor((area.max.x + pad) / w));
    r.z1 = static_cast<int>(std::floor((area.max.y + pad) / w));
    return r;
}

NavMeshBuilder::TileRange NavMeshBuilder::TilesReading(const Area& area) const {
    return TilesTouching(area, static_cast<float>(border_) * cellSize_);
}

bool NavMeshBuilder::SameGrid(const NavMeshBuilder& other) const {
    return cellSize_ == other.cellSize_ && tileCells_ == other.tileCells_;
}

std::unique_ptr<NavMesh> NavMeshBuilder::NewMesh() const {
    // Room for the floors to grow to twice their tiles before the mesh is
    // laid out anew.
    return NavMesh::Create(Vec3(0.0f), tileWidth(), std::max(16, 2 * floorTiles_.count()));
}

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const NavBuildSettings& s, const std::vector<Box>& floors,
                                               const std::vector<Box>& obstacles) {
    if (floors.empty()) return nullptr;
    return NavMeshBuilder(s, floors).BuildAll(floors, obstacles);
}

std::unique_ptr<NavMesh> NavMeshBuilder::BuildAll(const std::vector<Box>& floors, const std::vector<Box>& obstacles) const {
    std::unique_ptr<NavMesh> mesh = NewMesh();
    const TileRange& r = floorTiles_;
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) BuildTile(*mesh, x, z, floors, obstacles);
    if (mesh->polygonCount() == 0) {
        throw NavMeshError("no walkable floor is left once obstacles and the agent radius are carved out");
    }
    return mesh;
}

void NavMeshBuilder::BuildTile(NavMesh& mesh, int tx, int tz, const std::vector<Box>& floors,
                               const std::vector<Box>& obstacles) const {
    const NavBuildSettings& s = settings_;
    const float cs = cellSize_;
    const float ch = s.cellHeight;
    const float w = tileWidth();
    const float pad = static_cast<float>(border_) * cs;
    Area reach;
    reach.min = Vec2(static_cast<float>(tx) * w - pad, static_cast<float>(tz) * w - pad);
    reach.max = Vec2(static_cast<float>(tx + 1) * w + pad, static_cast<float>(tz + 1) * w + pad);

    // Only what reaches into the tile or its border is sampled; the tile's
    // height range is that of its own floors.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    const float minUpNormal = std::cos(glm::radians(s.agentMaxSlope));
    float ymin = std::numeric_limits<float>::max(), ymax = std::numeric_limits<float>::lowest();
    for (const Box& b : floors) {
        if (!AreaOf(b).Overlaps(reach)) continue;
        for (const Vec3& p : WorldCorners(b)) {
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
        AddBoxTriangles(b, minUpNormal, verts, tris, areas);
    }
    if (tris.empty()) {
        mesh.ReplaceTile(tx, tz, nullptr, 0);
        return;
    }
    float bmin[3] = {reach.min.x, ymin - ch, reach.min.y};
    float bmax[3] = {reach.max.x, ymax + s.agentHeight + ch, reach.max.y};
    const int maxEdgeLen = static_cast<int>(12.0f / cs);
    const int minRegionArea = static_cast<int>(std::ceil(0.5f / (cs * cs)));
    const int mergeRegionArea = static_cast<int>(std::ceil(8.0f / (cs * cs)));
    constexpr int kVertsPerPoly = 6;

    rcContext ctx(false);
    const int side = tileCells_ + 2 * border_;
    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, side, side, bmin, bmax, cs, ch)) {
        throw NavMeshError("out of memory for the floor's height samples");
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *hf, walkableClimb_)) {
        throw NavMeshError("could not sample the floor");
    }
    // After the floors: where an obstacle's column meets a floor, its top wins.
    for (const Box& b : obstacles)
        if (AreaOf(b).Overlaps(reach) && !AddSolidBox(ctx, *hf, b, walkableClimb_)) {
            throw NavMeshError("out of memory while carving obstacles");
        }

    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb_, *hf);
    rcFilterLedgeSpans(&ctx, walkableHeight_, walkableClimb_, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight_, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight_, walkableClimb_, *hf, *chf)) {
        throw NavMeshError("could not build the compact floor samples");
    }
    hf.reset();
    if (!rcErodeWalkableArea(&ctx, walkableRadius_, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, border_, minRegionArea, mergeRegionArea)) {
        throw NavMeshError("could not divide the floor into regions");
    }
    // Outlines within 0.8 of a cell of the carved floor: coarser ones cut
    // corners, letting agents brush walls by a good part of their radius.
    ContoursPtr cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, 0.8f, maxEdgeLen, *cset)) {
        throw NavMeshError("could not trace the floor's outlines");
    }
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, kVertsPerPoly, *pmesh)) {
        throw NavMeshError("could not build the floor's polygons");
    }
    if (pmesh->npolys == 0) {
        mesh.ReplaceTile(tx, tz, nullptr, 0);
        return;
    }
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cs * 6.0f, ch, *dmesh)) {
        throw NavMeshError("could not build the floor's height detail");
    }
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        throw NavMeshError("Detour could not pack the navigation mesh");
    }
    mesh.ReplaceTile(tx, tz, data, size);
}

}  // namespace lc
