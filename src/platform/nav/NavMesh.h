#pragma once
// A built navigation mesh, made of square tiles that can be built again one
// at a time, and the queries on it: nearest points, paths and path lengths.
// Only the navigation code includes this header.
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
    // An empty mesh whose tiles are `tileWidth` square from `origin`, with
    // room for `maxTiles` tiles; throws NavMeshError when Detour refuses it.
    static std::unique_ptr<NavMesh> Create(const Vec3& origin, float tileWidth, int maxTiles);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Puts the tile data made by dtCreateNavMeshData at tile (x, z) in place
    // of what was there; null data only takes the old tile away. Polygon
    // references into the old tile are stale from then on. Throws
    // NavMeshError when Detour refuses the data (the old tile is gone then).
    void ReplaceTile(int x, int z, unsigned char* data, int size);
    bool HasTile(int x, int z) const;
    int maxTiles() const;

    dtNavMesh& mesh() { return *mesh_; }
    dtNavMeshQuery& query() { return *query_; }
    const dtQueryFilter& filter() const { return filter_; }
    int tileCount() const;
    int polygonCount() const;
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }
    // Whether `ref` names a polygon of a tile still in the mesh.
    bool IsValid(dtPolyRef ref) const { return ref && mesh_->isValidPolyRef(ref); }

    // The mesh point nearest to `position` within a box of `halfExtents`.
    bool FindNearest(const Vec3& position, const Vec3& halfExtents, dtPolyRef& ref, Vec3& point);
    // The same with a search box that widens up to the whole mesh, so it
    // finds a point whenever the mesh has any.
    bool FindNearestAnywhere(const Vec3& position, dtPolyRef& ref, Vec3& point);
    // Where along the corridor `path` one comes nearest to `target`: the
    // index of that polygon, and the point on it. For a way that stops short
    // of somewhere it cannot reach: Detour's partial path ends where its
    // search came nearest by polygon, which a tile border can put a good way
    // off the nearest point.
    int NearestAlong(const dtPolyRef* path, int count, const Vec3& target, Vec3& point);
    // Length of the shortest way from `from` to `to` through the corridor
    // `path` (its first polygon holds `from`, its last one `to`).
    float PathLength(const Vec3& from, const Vec3& to, const dtPolyRef* path, int count);

private:
    NavMesh() = default;
    void UpdateBounds();

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    Vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
};

}  // namespace lc
