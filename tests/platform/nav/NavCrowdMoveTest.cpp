// A walker's move that ends inside the polygon it stands on skips Detour's
// search along the surface: it must land exactly where Detour's own move
// would put it, with the same corridor, and every other move must still be
// Detour's (a slide along a wall, a step onto the next polygon).
#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <vector>

#include "platform/nav/CrowdMove.h"

using namespace lc;

namespace {

// Three 2 m squares in an L: A, then B east of it rising to 0.5 m at its
// far side, then C north of B. Cells of 0.5 m and 0.1 m.
class LFloor {
public:
    LFloor() {
        constexpr unsigned short kBorder = 0x800f;  // an edge with no polygon beyond
        const unsigned short verts[] = {0, 0, 0, 0, 0, 4, 4, 0, 4, 4, 0, 0, 8, 5, 4, 8, 5, 0, 4, 0, 8, 8, 5, 8};
        const unsigned short polys[] = {
            0, 1, 2, 3, kBorder, kBorder, 1, kBorder,  // A
            3, 2, 4, 5, 0, 2, kBorder, kBorder,        // B
            2, 6, 7, 4, kBorder, kBorder, kBorder, 1,  // C
        };
        const unsigned short flags[] = {1, 1, 1};
        const unsigned char areas[] = {0, 0, 0};
        dtNavMeshCreateParams p{};
        p.verts = verts;
        p.vertCount = 8;
        p.polys = polys;
        p.polyFlags = flags;
        p.polyAreas = areas;
        p.polyCount = 3;
        p.nvp = 4;
        p.walkableHeight = 2.0f;
        p.walkableRadius = 0.2f;
        p.walkableClimb = 0.5f;
        p.bmin[0] = p.bmin[1] = p.bmin[2] = 0.0f;
        p.bmax[0] = p.bmax[2] = 4.0f;
        p.bmax[1] = 1.0f;
        p.cs = 0.5f;
        p.ch = 0.1f;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&p, &data, &size)) return;
        mesh_ = dtAllocNavMesh();
        if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
            dtFree(data);
            return;
        }
        query_ = dtAllocNavMeshQuery();
        ok_ = query_ && dtStatusSucceed(query_->init(mesh_, 64));
    }
    ~LFloor() {
        dtFreeNavMeshQuery(query_);
        dtFreeNavMesh(mesh_);
    }
    LFloor(const LFloor&) = delete;
    LFloor& operator=(const LFloor&) = delete;

    bool ok() const { return ok_; }
    dtNavMeshQuery& query() { return *query_; }
    const dtQueryFilter& filter() const { return filter_; }
    dtPolyRef Poly(char name) const {
        const dtNavMesh& mesh = *mesh_;
        return mesh.getPolyRefBase(mesh.getTile(0)) | static_cast<dtPolyRef>(name - 'A');
    }

private:
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    bool ok_ = false;
};

void Lay(dtPathCorridor& corridor, const LFloor& floor, const char* polys, const float* from, const float* target) {
    std::vector<dtPolyRef> path;
    for (const char* p = polys; *p; ++p) path.push_back(floor.Poly(*p));
    corridor.init(256);
    corridor.reset(path[0], from);
    corridor.setCorridor(target, path.data(), static_cast<int>(path.size()));
}

}  // namespace

TEST(NavCrowdMove, LandsWhereDetoursOwnMoveDoes) {
    LFloor floor;
    ASSERT_TRUE(floor.ok());
    struct Case {
        const char* name;
        const char* path;
        float from[3], to[3];
    };
    const float target[3] = {3.0f, 0.4f, 3.5f};
    const Case cases[] = {
        {"within the first polygon", "ABC", {0.5f, 0.0f, 0.5f}, {0.9f, 0.3f, 0.7f}},
        {"within the first, the floor rising", "BC", {2.5f, 0.1f, 0.5f}, {3.6f, 0.0f, 1.0f}},
        {"onto the next polygon", "ABC", {1.8f, 0.0f, 1.0f}, {2.3f, 0.0f, 1.0f}},
        {"against a wall, sliding along it", "ABC", {0.5f, 0.0f, 1.5f}, {0.8f, 0.0f, 2.6f}},
        {"back out of the corridor", "BC", {2.2f, 0.0f, 1.0f}, {1.7f, 0.0f, 1.0f}},
        {"in a polygon the corridor comes back to", "ABA", {0.5f, 0.0f, 0.5f}, {0.7f, 0.0f, 0.6f}},
    };
    // One walker's knowledge of its floor is carried from each move to the
    // next, as the crowd carries it from step to step: a move may start on
    // the polygon the last one ended on, or on another.
    CrowdMove::Floor known;
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            dtPathCorridor detour, ours;
            Lay(detour, floor, c.path, c.from, target);
            Lay(ours, floor, c.path, c.from, target);
            const bool detourMoved = detour.movePosition(c.to, &floor.query(), &floor.filter());
            const bool oursMoved = CrowdMove::Along(ours, c.to, floor.query(), floor.filter(), known);
            EXPECT_EQ(oursMoved, detourMoved) << c.name << ", round " << round;
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(ours.getPos()[k], detour.getPos()[k]) << c.name << ", round " << round << ", axis " << k;
                EXPECT_EQ(ours.getTarget()[k], detour.getTarget()[k]) << c.name << ", axis " << k;
            }
            ASSERT_EQ(ours.getPathCount(), detour.getPathCount()) << c.name;
            for (int i = 0; i < ours.getPathCount(); ++i) EXPECT_EQ(ours.getPath()[i], detour.getPath()[i]) << c.name;
        }
    }
}
