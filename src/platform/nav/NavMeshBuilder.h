#pragma once
// Turns the boxes the scene marks as floor and as obstacles into a
// navigation mesh of square tiles (Recast voxelisation, then a Detour tile
// each). A tile reads only the boxes over it and over a border around it, so
// a box that changes is built in again by building the tiles it reaches.
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/NavBuildSettings.h"
#include "platform/scene/Math.h"

namespace lc {

class NavMesh;

class NavMeshBuilder {
public:
    // A box of `size` around `center` in the space that `toWorld` maps to
    // the world.
    struct Box {
        Mat4 toWorld{1.0f};
        Vec3 center{0.0f};
        Vec3 size{1.0f};
    };

    // What a box covers seen from above: x, and z as y.
    struct Area {
        Vec2 min{std::numeric_limits<float>::max()};
        Vec2 max{std::numeric_limits<float>::lowest()};
        bool empty() const { return min.x > max.x; }
        void Add(const Area& o) {
            min = glm::min(min, o.min);
            max = glm::max(max, o.max);
        }
        bool Overlaps(const Area& o) const {
            return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
        }
    };

    // Tiles x0..x1 by z0..z1, both ends included.
    struct TileRange {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool empty() const { return x1 < x0 || z1 < z0; }
        int count() const { return empty() ? 0 : (x1 - x0 + 1) * (z1 - z0 + 1); }
        void Add(const TileRange& o) {
            if (o.empty()) return;
            if (empty()) {
                *this = o;
                return;
            }
            x0 = std::min(x0, o.x0), z0 = std::min(z0, o.z0), x1 = std::max(x1, o.x1), z1 = std::max(z1, o.z1);
        }
        TileRange Within(const TileRange& o) const {
            TileRange r{std::max(x0, o.x0), std::max(z0, o.z0), std::min(x1, o.x1), std::min(z1, o.z1)};
            return r;
        }
        bool operator==(const TileRange&) const = default;
    };

    static Area AreaOf(const Box& box);

    // The sampling and the tiles for these floors: a huge floor is sampled
    // more coarsely, and cut into larger tiles.
    NavMeshBuilder(const NavBuildSettings& settings, const std::vector<Box>& floors);

    float cellSize() const { return cellSize_; }
    int tileCells() const { return tileCells_; }
    float tileWidth() const { return cellSize_ * static_cast<float>(tileCells_); }
    // The tiles under the floors.
    const TileRange& floorTiles() const { return floorTiles_; }
    // The tiles whose build reads something within `area`.
    TileRange TilesReading(const Area& area) const;
    // Whether a mesh laid out by `other` takes this builder's tiles.
    bool SameGrid(const NavMeshBuilder& other) const;

    // An empty mesh laid out for these tiles.
    std::unique_ptr<NavMesh> NewMesh() const;
    // Every tile under the floors into a new mesh; throws NavMeshError as
    // Build does.
    std::unique_ptr<NavMesh> BuildAll(const std::vector<Box>& floors, const std::vector<Box>& obstacles) const;
    // Builds tile (x, z) into `mesh` in place of what it had there: no tile
    // where nothing is walkable. Throws NavMeshError when a step fails.
    void BuildTile(NavMesh& mesh, int x, int z, const std::vector<Box>& floors, const std::vector<Box>& obstacles) const;

    // The whole mesh over the top faces of `floors`, less what `obstacles`
    // cover, kept the agent radius away from both; nullptr when there is no
    // floor. Throws NavMeshError when the floor leaves nothing walkable or a
    // step of the build fails.
    static std::unique_ptr<NavMesh> Build(const NavBuildSettings& settings, const std::vector<Box>& floors,
                                          const std::vector<Box>& obstacles);

private:
    // Detour numbers a tile in the bits of a polygon reference it leaves to
    // the polygons and to the count of the tile's rebuilds.
    static constexpr int kMostTiles = 1024;

    TileRange TilesTouching(const Area& area, float pad) const;

    NavBuildSettings settings_;
    float cellSize_ = 0.0f;
    int tileCells_ = 0;
    int border_ = 0;
    int walkableHeight_ = 0;
    int walkableClimb_ = 0;
    int walkableRadius_ = 0;
    TileRange floorTiles_;
};

}  // namespace lc
