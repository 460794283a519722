#include "platform/nav/NavMesh.h"

#include <algorithm>

namespace lc {

namespace {
constexpr int kQueryNodes = 4096;
constexpr int kMaxStraightPoints = 256;
}  // namespace

std::unique_ptr<NavMesh> NavMesh::FromData(unsigned char* data, int size) {
    std::unique_ptr<NavMesh> out(new NavMesh());
    out->mesh_ = dtAllocNavMesh();
    out->query_ = dtAllocNavMeshQuery();
    if (!out->mesh_ || !out->query_) {
        dtFree(data);
        throw NavMeshError("out of memory for the navigation mesh");
    }
    if (dtStatusFailed(out->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        throw NavMeshError("Detour rejected the navigation mesh data");
    }
    if (dtStatusFailed(out->query_->init(out->mesh_, kQueryNodes))) {
        throw NavMeshError("could not set up navigation queries");
    }
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(out->mesh_)->getTile(0);
    if (tile && tile->header) {
        out->boundsMin_ = Vec3(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]);
        out->boundsMax_ = Vec3(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]);
    }
    return out;
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

int NavMesh::polygonCount() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

bool NavMesh::FindNearest(const Vec3& position, const Vec3& halfExtents, dtPolyRef& ref, Vec3& point) {
    ref = 0;
    float nearest[3];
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
    return FindNearest(position, reach, ref, point);
}

float NavMesh::PathLength(const Vec3& from, const Vec3& to, const dtPolyRef* path, int count) {
    float points[kMaxStraightPoints * 3];
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(&from.x, &to.x, path, count, points, nullptr, nullptr, &n,
                                                kMaxStraightPoints)) ||
        n == 0)
        return glm::distance(from, to);
    float length = glm::distance(from, Vec3(points[0], points[1], points[2]));
    for (int i = 1; i < n; ++i)
        length += glm::distance(Vec3(points[3 * i - 3], points[3 * i - 2], points[3 * i - 1]),
                                Vec3(points[3 * i], points[3 * i + 1], points[3 * i + 2]));
    return length;
}

}  // namespace lc
