#include "platform/nav/CrowdMove.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>

namespace lc {

namespace {
// The longest corridor a crowd keeps (Detour's crowd plans no longer path).
constexpr int kMostPolygons = 256;

// The height every corner of a polygon and of its detail mesh shares, when
// they share one: such a floor is that high wherever it holds the point,
// as Detour's own lookup would find it. A zero with its sign set is left to
// Detour, whose sum would lose the sign.
bool FlatAt(const dtMeshTile& tile, const dtPoly& poly, float& height) {
    const float y = tile.verts[poly.verts[0] * 3 + 1];
    if (y == 0.0f && std::signbit(y)) return false;
    for (int i = 1; i < poly.vertCount; ++i)
        if (tile.verts[poly.verts[i] * 3 + 1] != y) return false;
    const dtPolyDetail& detail = tile.detailMeshes[&poly - tile.polys];
    for (unsigned int i = 0; i < detail.vertCount; ++i)
        if (tile.detailVerts[(detail.vertBase + i) * 3 + 1] != y) return false;
    height = y;
    return true;
}

// What `floor` must know of the polygon: looked at again only when the
// walker stands on another one (or the tile under it was built again, which
// gives its polygons new places).
void Learn(CrowdMove::Floor& floor, dtPolyRef ref, const dtMeshTile& tile, const dtPoly& poly) {
    if (floor.ref == ref && floor.poly == &poly) return;
    floor.ref = ref;
    floor.poly = &poly;
    floor.level = FlatAt(tile, poly, floor.height);
    for (int i = 0; i < poly.vertCount; ++i) dtVcopy(&floor.verts[i * 3], &tile.verts[poly.verts[i] * 3]);
}

// The floor's height at `at` when it lies inside the polygon; false when it
// lies outside.
bool HeightWithin(const dtNavMeshQuery& query, dtPolyRef ref, const dtPoly& poly, const CrowdMove::Floor& floor,
                  const float* at, float& height) {
    if (!floor.level) return dtStatusSucceed(query.getPolyHeight(ref, at, &height));
    height = floor.height;
    return dtPointInPolygon(at, floor.verts, poly.vertCount);
}
}  // namespace

bool CrowdMove::Along(dtPathCorridor& corridor, const float* to, dtNavMeshQuery& query, const dtQueryFilter& filter,
                      Floor& floor) {
    if (WithinFirstPolygon(corridor, to, query, floor)) return true;
    return corridor.movePosition(to, &query, &filter);
}

// Detour's search along the surface stops at once when the step ends inside
// the first polygon, and the corridor keeps its polygons unless that polygon
// comes again further along it (then the loop is cut): that case, and every
// other, is left to Detour.
bool CrowdMove::WithinFirstPolygon(dtPathCorridor& corridor, const float* to, const dtNavMeshQuery& query,
                                   Floor& floor) {
    const int count = corridor.getPathCount();
    if (count <= 0 || count > kMostPolygons) return false;
    if (!dtVisfinite(to) || !dtVisfinite(corridor.getPos())) return false;
    const dtPolyRef* path = corridor.getPath();
    const dtPolyRef first = path[0];
    const dtNavMesh* mesh = query.getAttachedNavMesh();
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (!mesh || dtStatusFailed(mesh->getTileAndPolyByRef(first, &tile, &poly))) return false;
    if (poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) return false;
    for (int i = 1; i < count; ++i)
        if (path[i] == first) return false;
    // The floor's height is found only inside the polygon: failing, the step
    // left it.
    Learn(floor, first, *tile, *poly);
    float height = corridor.getPos()[1];
    if (!HeightWithin(query, first, *poly, floor, to, height)) return false;
    float at[3];
    dtVcopy(at, to);
    at[1] = height;
    // The corridor's position is set only by a reset, which forgets the path
    // and the target: both are put back as they were.
    dtPolyRef kept[kMostPolygons];
    std::memcpy(kept, path, sizeof(dtPolyRef) * static_cast<std::size_t>(count));
    float target[3];
    dtVcopy(target, corridor.getTarget());
    corridor.reset(first, at);
    corridor.setCorridor(target, kept, count);
    return true;
}

}  // namespace lc
