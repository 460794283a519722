#include "platform/nav/CrowdMove.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cstring>

namespace lc {

namespace {
// The longest corridor a crowd keeps (Detour's crowd plans no longer path).
constexpr int kMostPolygons = 256;
}  // namespace

bool CrowdMove::Along(dtPathCorridor& corridor, const float* to, dtNavMeshQuery& query, const dtQueryFilter& filter) {
    if (WithinFirstPolygon(corridor, to, query)) return true;
    return corridor.movePosition(to, &query, &filter);
}

// Detour's search along the surface stops at once when the step ends inside
// the first polygon, and the corridor keeps its polygons unless that polygon
// comes again further along it (then the loop is cut): that case, and every
// other, is left to Detour.
bool CrowdMove::WithinFirstPolygon(dtPathCorridor& corridor, const float* to, const dtNavMeshQuery& query) {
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
    float height = corridor.getPos()[1];
    if (dtStatusFailed(query.getPolyHeight(first, to, &height))) return false;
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
