/*
 * Holds a tiled Detour mesh with one query on it, and finds the nearest floor and the length of a
 * way over it. Create fixes the tiling and throws when it fails; ReplaceTile then fills, swaps or
 * clears one tile at a time and recomputes the bounds. The widest nearest-point search is sized
 * from those bounds, so they must follow every tile change.
 */
#include "platform/nav/NavMesh.h"

#include <DetourCommon.h>

#include <algorithm>
#include <limits>

namespace lc {

namespace {
constexpr int kQueryNodes = 4096;
constexpr int kMaxStraightPoints = 256;
// A polygon reference holds the tile, the polygon in it and a count of the
// tile's replacements in 32 bits; Detour wants at least 10 for the count.
constexpr int kRefBits = 22;
constexpr int kMostPolyBits = 14;
}  // namespace

std::unique_ptr<NavMesh> NavMesh::Create(const Vec3& origin, float tileWidth, int maxTiles) {
    std::unique_ptr<NavMesh> out(new NavMesh());
    out->mesh_ = dtAllocNavMesh();
    out->query_ = dtAllocNavMeshQuery();
    if (!out->mesh_ || !out->query_) throw NavMeshError("out of memory for the navigation mesh");
    // Rounded up to a power of two so that tile numbers fill whole bits: 100 tiles become 128,
    // which take 7 bits.
    const int tiles = static_cast<int>(dtNextPow2(static_cast<unsigned>(std::max(1, maxTiles))));
    const int tileBits = static_cast<int>(dtIlog2(static_cast<unsigned>(tiles)));
    if (tileBits > kRefBits - 8) throw NavMeshError("the floor needs more navigation tiles than Detour can number");
    dtNavMeshParams params{};
    dtVcopy(params.orig, &origin.x);
    params.tileWidth = tileWidth;
    params.tileHeight = tileWidth;
    params.maxTiles = tiles;
    // 128 tiles leave 22 - 7 = 15 bits, capped at 14, so 16384 polygons a tile; 1024 tiles leave
    // 12 bits, so 4096. The check above keeps at least 8 bits, or 256 polygons.
    params.maxPolys = 1 << std::min(kMostPolyBits, kRefBits - tileBits);
    if (dtStatusFailed(out->mesh_->init(&params))) throw NavMeshError("Detour rejected the navigation mesh's tiling");
    if (dtStatusFailed(out->query_->init(out->mesh_, kQueryNodes))) {
        throw NavMeshError("could not set up navigation queries");
    }
    return out;
}

NavMesh::~NavMesh() {
    // The query points into the mesh, so it goes first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

void NavMesh::ReplaceTile(int x, int z, unsigned char* data, int size) {
    // Detour refuses a second tile at the same place, so the old one must go first. With null data
    // the place then stays empty.
    if (const dtTileRef old = mesh_->getTileRefAt(x, z, 0)) mesh_->removeTile(old, nullptr, nullptr);
    if (data && dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        // The mesh owns the buffer only once it accepts the tile, so a refused one is freed here.
        // The old tile is already gone, hence the new bounds before the throw.
        dtFree(data);
        UpdateBounds();
        throw NavMeshError("Detour rejected a navigation tile (more polygons than a tile may hold?)");
    }
    UpdateBounds();
}

bool NavMesh::HasTile(int x, int z) const { return mesh_->getTileRefAt(x, z, 0) != 0; }

int NavMesh::maxTiles() const { return static_cast<const dtNavMesh*>(mesh_)->getMaxTiles(); }

int NavMesh::tileCount() const {
    // Detour's public getTile is the const one, so the tiles are read through a const pointer.
    const dtNavMesh* m = mesh_;
    int n = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* tile = m->getTile(i);
        if (tile && tile->header) ++n;
    }
    return n;
}

int NavMesh::polygonCount() const {
    const dtNavMesh* m = mesh_;
    int n = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* tile = m->getTile(i);
        if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
}

void NavMesh::UpdateBounds() {
    const dtNavMesh* m = mesh_;
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* tile = m->getTile(i);
        if (!tile || !tile->header) continue;
        lo = glm::min(lo, Vec3(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]));
        hi = glm::max(hi, Vec3(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]));
    }
    // Without a single tile the limits are still crossed; both corners then become the origin.
    if (lo.x > hi.x) lo = hi = Vec3(0.0f);
    boundsMin_ = lo;
    boundsMax_ = hi;
}

bool NavMesh::FindNearest(const Vec3& position, const Vec3& halfExtents, dtPolyRef& ref, Vec3& point) {
    ref = 0;
    float nearest[3];
    // Detour also reports success when the box holds no polygon, leaving the reference 0, so both
    // are tested. `point` is written only on success.
    if (dtStatusFailed(query_->findNearestPoly(&position.x, &halfExtents.x, &filter_, &ref, nearest)) || !ref)
        return false;
    point = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

bool NavMesh::FindNearestAnywhere(const Vec3& position, dtPolyRef& ref, Vec3& point) {
    if (FindNearest(position, Vec3(1.0f, 2.0f, 1.0f), ref, point)) return true;
    if (FindNearest(position, Vec3(4.0f, 4.0f, 4.0f), ref, point)) return true;
    // Far away: a box reaching every corner of the mesh from here.
    const Vec3 reach = glm::max(glm::abs(position - boundsMin_), glm::abs(position - boundsMax_)) + 1.0f;
    // With the mesh from x 0 to 10 and the position at 25, the reach is max(25, 15) + 1 = 26, so
    // the box spans -1 to 51.
    return FindNearest(position, reach, ref, point);
}

int NavMesh::NearestAlong(const dtPolyRef* path, int count, const Vec3& target, Vec3& point) {
    int best = count - 1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        float c[3];
        if (dtStatusFailed(query_->closestPointOnPoly(path[i], &target.x, c, nullptr))) continue;
        const float d = dtVdistSqr(c, &target.x);
        // On a tie the earlier polygon wins: squared distances 9, 4, 4 give index 1. If no lookup
        // succeeds, the last index is returned and `point` stays as it was.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            point = Vec3(c[0], c[1], c[2]);
        }
    }
    return best;
}

float NavMesh::PathLength(const Vec3& from, const Vec3& to, const dtPolyRef* path, int count) {
    float points[kMaxStraightPoints * 3];
    int n = 0;
    // When no corners are found, the straight distance stands in for the length.
    if (dtStatusFailed(query_->findStraightPath(&from.x, &to.x, path, count, points, nullptr, nullptr, &n,
                                                kMaxStraightPoints)) ||
        n == 0)
        return glm::distance(from, to);
    // Detour moves the start onto the path's first polygon, so this leg counts only when `from`
    // lies off it.
    float length = glm::distance(from, Vec3(points[0], points[1], points[2]));
    for (int i = 1; i < n; ++i)
        length += glm::distance(Vec3(points[3 * i - 3], points[3 * i - 2], points[3 * i - 1]),
                                Vec3(points[3 * i], points[3 * i + 1], points[3 * i + 2]));
    return length;
}

}  // namespace lc
