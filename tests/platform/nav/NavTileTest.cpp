// The mesh is made of tiles: a change builds again only the tiles it
// reaches, and agents keep walking over a tile rebuilt under them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "NavTestScene.h"
#include "support/TransformEdits.h"

using namespace lc;
using namespace lc::test;

namespace {

float TileWidth(World& w) {
    const NavBuildSettings& s = w.System<NavSystem>().settings();
    return s.cellSize * static_cast<float>(s.tileCells);
}

// The middle of tile (x, z): a small box there reaches no other tile.
Vec3 TileMiddle(World& w, int x, int z) {
    const float t = TileWidth(w);
    return Vec3((static_cast<float>(x) + 0.5f) * t, 0, (static_cast<float>(z) + 0.5f) * t);
}

}  // namespace

TEST(NavTiles, AChangeBuildsOnlyTheTilesItReaches) {
    World w;
    AddFloor(w, Vec3(0), Vec3(40, 0.5f, 40));
    auto& nav = w.System<NavSystem>();
    ASSERT_TRUE(nav.hasNavMesh());
    const int tiles = nav.tileCount();
    ASSERT_GT(tiles, 50) << "a floor this size is cut into many tiles";
    EXPECT_EQ(nav.lastTilesBuilt(), tiles) << "the first mesh is built whole";

    // Tiles built for one change, over as many frames as it takes.
    const auto tilesFor = [&](const std::function<void()>& change) {
        const std::int64_t before = nav.tilesBuilt();
        change();
        w.RunFrames(1);
        RunUntilBuilt(w);
        return nav.tilesBuilt() - before;
    };
    const Vec3 here = TileMiddle(w, 1, 2);
    GameObject* box = nullptr;
    EXPECT_EQ(tilesFor([&] { box = &AddObstacle(w, here, Vec3(1, 1, 1)); }), 1) << "a box in the middle of a tile";
    EXPECT_FALSE(Walkable(w, here));
    EXPECT_EQ(nav.tileCount(), tiles);

    // To the next tile: the one it left and the one it is in.
    const Vec3 there = TileMiddle(w, 2, 2);
    EXPECT_EQ(tilesFor([&] { SetLocalX(box->transform, there.x); }), 2);
    EXPECT_TRUE(Walkable(w, here));
    EXPECT_FALSE(Walkable(w, there));

    // Onto the corner of the tile it was in: the four tiles round the corner.
    const float t = TileWidth(w);
    EXPECT_EQ(tilesFor([&] {
                  SetLocalX(box->transform, 2 * t);
                  SetLocalZ(box->transform, 2 * t);
              }),
              4);
    EXPECT_FALSE(Walkable(w, Vec3(2 * t, 0, 2 * t)));
    EXPECT_TRUE(Walkable(w, there));

    const int builds = nav.buildCount();
    EXPECT_EQ(tilesFor([&] { box->SetActive(false); }), 4) << "a box taken away frees the tiles it covered";
    EXPECT_EQ(nav.buildCount(), builds + 1) << "one change";
    EXPECT_TRUE(Walkable(w, Vec3(2 * t, 0, 2 * t)));
}

TEST(NavTiles, AFloorAddedIsBuiltOverSomeFramesAndJoinsTheMesh) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    auto& nav = w.System<NavSystem>();
    NavMeshAgent& a = AddAgent(w, Vec3(-8, 0, 0));
    w.RunFrames(2);
    const int tiles = nav.tileCount();
    const std::int64_t built = nav.tilesBuilt();
    AddFloor(w, Vec3(15, 0, 0), Vec3(10, 0.5f, 20));
    SendEveryFrame(a, Vec3(18, 0, 3));
    int frames = 0;
    while (frames < 60) {
        w.RunFrames(1);
        ++frames;
        ASSERT_LE(nav.lastTilesBuilt(), NavSystem::kTilesPerFrame);
        if (nav.pendingTileCount() == 0) break;
    }
    EXPECT_GT(frames, 1) << "more tiles than one frame builds";
    EXPECT_EQ(nav.pendingTileCount(), 0);
    EXPECT_LE(nav.tilesBuilt() - built, static_cast<std::int64_t>(frames) * NavSystem::kTilesPerFrame);
    EXPECT_LT(nav.tilesBuilt() - built, nav.tileCount()) << "the old floor's far tiles stay as they were";
    EXPECT_GT(nav.tileCount(), tiles);
    ASSERT_GT(RunUntil(w, 15, [&] { return Arrived(a); }), 0);
    EXPECT_NEAR(Distance2DForTest(a.transform().position(), Vec3(18, 0, 3)), 0.0f, 0.05f);
}

struct RebuiltUnderCase {
    const char* name;
    Vec3 obstacleAt;
    Vec3 obstacleSize;
};

void PrintTo(const RebuiltUnderCase& c, std::ostream* os) { *os << c.name; }

class RebuiltUnderAWalker : public ::testing::TestWithParam<RebuiltUnderCase> {};

// The tile the walker is on is built again mid-walk; it keeps its place in
// the crowd and its pace, and gets where it was going.
TEST_P(RebuiltUnderAWalker, KeepsWalkingToItsTarget) {
    const RebuiltUnderCase& c = GetParam();
    World w;
    AddFloor(w, Vec3(0), Vec3(30, 0.5f, 8));
    auto& nav = w.System<NavSystem>();
    // Both on tile (0, 0) when it is built again.
    NavMeshAgent& a = AddAgent(w, Vec3(-12, 0, 1));
    NavMeshAgent& bystander = AddAgent(w, Vec3(0.5f, 0, 3));
    SendEveryFrame(a, Vec3(12, 0, 1));
    ASSERT_GT(RunUntil(w, 10, [&] { return a.transform().position().x > 0.3f; }), 0);
    const int builds = nav.buildCount();
    const Vec3 stood = bystander.transform().position();
    AddObstacle(w, c.obstacleAt, c.obstacleSize);
    w.RunFrames(1);
    ASSERT_EQ(nav.buildCount(), builds + 1);
    ASSERT_LT(nav.lastTilesBuilt(), nav.tileCount());
    EXPECT_EQ(nav.agentsOnMesh(), 2) << c.name << ": nobody left the mesh";
    EXPECT_GT(glm::length(a.velocity()), 0.5f * a.speed) << c.name << ": no stop at the rebuild";
    int frames = 0;
    bool stalled = false;
    ASSERT_GT(frames = RunUntil(w, 15, [&] {
        stalled = stalled || (!Arrived(a) && glm::length(a.velocity()) < 0.1f);
        return Arrived(a);
    }), 0) << c.name;
    EXPECT_FALSE(stalled) << c.name;
    EXPECT_NEAR(Distance2DForTest(a.transform().position(), Vec3(12, 0, 1)), 0.0f, 0.05f) << c.name;
    EXPECT_EQ(bystander.transform().position(), stood) << c.name << ": a standing agent stays put";
    EXPECT_TRUE(bystander.isOnNavMesh());
}

INSTANTIATE_TEST_SUITE_P(
    Nav, RebuiltUnderAWalker,
    ::testing::Values(RebuiltUnderCase{"beside its way", Vec3(2, 0, 3), Vec3(1, 1, 0.6f)},
                      RebuiltUnderCase{"across its way", Vec3(3, 0, -1), Vec3(0.6f, 1, 5)}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });
