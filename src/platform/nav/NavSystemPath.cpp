/*
 * Answers a single way-finding question in three stages: both ends are snapped to mesh points,
 * Detour searches a corridor of polygons between them, and the corridor is pulled tight into
 * corner points. A stage that fails yields an empty path.
 */
#include <DetourNavMeshQuery.h>

#include <array>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSystem.h"

namespace lc {

namespace {
constexpr int kPathPolys = 512;
constexpr int kPathCorners = 256;
}  // namespace

std::vector<Vec3> NavSystem::CalculatePath(const Vec3& from, const Vec3& to) {
    EnsureBuilt();
    if (!mesh_) return {};
    dtNavMeshQuery& query = mesh_->query();
    dtPolyRef startRef, endRef;
    Vec3 start, end;
    if (!mesh_->FindNearestAnywhere(from, startRef, start) || !mesh_->FindNearestAnywhere(to, endRef, end)) return {};
    std::array<dtPolyRef, kPathPolys> polys;
    int n = 0;
    // An end that can't be reached is no failure to Detour: the corridor then stops at the polygon
    // nearest to it, so its last entry isn't endRef. A way longer than kPathPolys is cut short
    // likewise.
    if (dtStatusFailed(query.findPath(startRef, endRef, &start.x, &end.x, &mesh_->filter(), polys.data(), &n, kPathPolys)) ||
        n == 0)
        return {};
    // Walled off: as near as the floor allows.
    if (polys[static_cast<std::size_t>(n - 1)] != endRef) n = mesh_->NearestAlong(polys.data(), n, to, end) + 1;
    std::array<float, kPathCorners * 3> points;
    int corners = 0;
    if (dtStatusFailed(query.findStraightPath(&start.x, &end.x, polys.data(), n, points.data(), nullptr, nullptr,
                                              &corners, kPathCorners)))
        return {};
    std::vector<Vec3> path;
    path.reserve(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i)
        path.emplace_back(points[static_cast<std::size_t>(3 * i)], points[static_cast<std::size_t>(3 * i + 1)],
                          points[static_cast<std::size_t>(3 * i + 2)]);
    return path;
}

}  // namespace lc
