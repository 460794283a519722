#pragma once
// A built navigation mesh and the queries on it: nearest points, paths and
// path lengths. Only the navigation code includes this header.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/scene/Math.h"

namespace lc {

// The navigation mesh could not be built; the message says which step failed.
class NavMeshError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NavMesh {
public:
    // Takes the tile data made by dtCreateNavMeshData; throws NavMeshError
    // when Detour refuses it.
    static std::unique_ptr<NavMesh> FromData(unsigned char* data, int size);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    dtNavMesh& mesh() { return *mesh_; }
    dtNavMeshQuery& query() { return *query_; }
    const dtQueryFilter& filter() const { return filter_; }
    int polygonCount() const;
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }

    // The mesh point nearest to `position` within a box of `halfExtents`.
    bool FindNearest(const Vec3& position, const Vec3& halfExtents, dtPolyRef& ref, Vec3& point);
    // The same with a search box that widens up to the whole mesh, so it
    // finds a point whenever the mesh has any.
    bool FindNearestAnywhere(const Vec3& position, dtPolyRef& ref, Vec3& point);
    // Length of the shortest way from `from` to `to` through the corridor
    // `path` (its first polygon holds `from`, its last one `to`).
    float PathLength(const Vec3& from, const Vec3& to, const dtPolyRef* path, int count);

private:
    NavMesh() = default;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    Vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
};

}  // namespace lc
