/*
 * Checks where agents can stand once floors and obstacles are placed, and when the mesh behind
 * that answer is built again. Each test fills a World of its own through the scene helpers and
 * probes points with Walkable, which asks NavSystem for the nearest mesh point. A change is taken
 * up by the next frame or the next query, whichever comes first, and raises buildCount once. Its
 * tiles may take more frames, so tests that change a built mesh call RunUntilBuilt before they
 * probe it again.
 */
#include <gtest/gtest.h>

#include "NavTestScene.h"
#include "support/TransformEdits.h"

using namespace lc;
using namespace lc::test;

// The floor's edges lie at 5, so 4.4 leaves 0.6 to the edge and is walkable, while 4.9 leaves only
// 0.1 and is not.
TEST(NavMeshBuild, FloorIsWalkableUpToTheAgentRadiusFromItsEdges) {
    World w;
    AddFloor(w, Vec3(0), Vec3(10, 0.5f, 10));
    ASSERT_TRUE(w.System<NavSystem>().hasNavMesh());
    EXPECT_TRUE(Walkable(w, Vec3(0, 0, 0)));
    EXPECT_TRUE(Walkable(w, Vec3(4.4f, 0, -4.4f)));
    EXPECT_FALSE(Walkable(w, Vec3(4.9f, 0, 0)));   // within a radius of the edge
    EXPECT_FALSE(Walkable(w, Vec3(7.0f, 0, 0)));   // off the floor
    Vec3 hit;
    ASSERT_TRUE(w.System<NavSystem>().SamplePosition(Vec3(1, 0, 1), 0.5f, hit));
    EXPECT_NEAR(hit.y, 0.0f, 0.03f) << "agents stand on the floor's top face";
}

// One box and the points that tell its true outline from a wrong one. `yaw` is in degrees about Y,
// and `scale` is applied to the object on top of `size`.
struct ObstacleCase {
    const char* name;
    Vec3 size;
    float yaw;
    Vec3 scale;
    Vec3 blocked[2];  // inside the box, or within the agent radius of it
    Vec3 open[2];     // clear of it, though inside its unturned or unscaled outline
};

class ObstacleShape : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(ObstacleShape, IsCarvedWithTheAgentRadius) {
    const ObstacleCase& c = GetParam();
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    GameObject& o = AddObstacle(w, Vec3(0), c.size, c.yaw);
    o.transform.SetLocalScale(c.scale);
    // AddObstacle raised the centre by half the unscaled height, so the height is multiplied by
    // the same scale to keep the box's bottom on the floor: a box of height 1 scaled by 2 would go
    // from 0.5 to 1.
    o.transform.SetLocalPosition(o.transform.localPosition() * Vec3(1, c.scale.y, 1));
    for (const Vec3& p : c.blocked) EXPECT_FALSE(Walkable(w, p)) << c.name << " at " << p.x << ", " << p.z;
    for (const Vec3& p : c.open) EXPECT_TRUE(Walkable(w, p)) << c.name << " at " << p.x << ", " << p.z;
    EXPECT_TRUE(Walkable(w, Vec3(6, 0, 6)));
}

// The square's faces are at 1, so 1.3 is too close and 1.6 is clear. The turned wall runs along x
// = -z: (1.5, -1.5) is 2.1 along it, within its half length of 3, while (1.5, 1.5) is 2.1 away
// from it though inside a box drawn round it. The scaled box reaches 2 by 0.25, so -2.2 is blocked
// and z = 0.8 is open; turned by 90 degrees, the two axes swap.
INSTANTIATE_TEST_SUITE_P(
    Nav, ObstacleShape,
    ::testing::Values(
        ObstacleCase{"square", {2, 1, 2}, 0, {1, 1, 1}, {Vec3(0.5f, 0, 0.5f), Vec3(1.3f, 0, 0)},
                     {Vec3(1.6f, 0, 0), Vec3(0, 0, -1.6f)}},
        ObstacleCase{"wall turned 45 degrees", {6, 2, 0.3f}, 45, {1, 1, 1},
                     {Vec3(1.5f, 0, -1.5f), Vec3(-1.8f, 0, 1.8f)}, {Vec3(1.5f, 0, 1.5f), Vec3(-1.2f, 0, -1.2f)}},
        ObstacleCase{"unit box scaled", {1, 1, 1}, 0, {4, 1, 0.5f}, {Vec3(1.8f, 0, 0), Vec3(-2.2f, 0, 0)},
                     {Vec3(0, 0, 0.8f), Vec3(2.7f, 0, 0)}},
        ObstacleCase{"scaled and turned", {1, 1, 1}, 90, {4, 1, 0.5f}, {Vec3(0, 0, 1.8f), Vec3(0, 0, -2.2f)},
                     {Vec3(1.8f, 0, 0), Vec3(0.8f, 0, 0)}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "unit box
        // scaled" becomes "unit_box_scaled". The cast is needed because isalnum is undefined for
        // negative chars.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(NavMeshBuild, OnlyWhatIsInTheWayUpToHeadHeightBlocks) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    GameObject& shelf = AddObstacle(w, Vec3(-4, 0, 0), Vec3(2, 0.5f, 2));  // hangs at 2.5 to 3
    // AddObstacle stood the box on the floor, so its height is overwritten here, before the first
    // query builds the mesh.
    SetLocalY(shelf.transform, 2.75f);
    GameObject& beam = AddObstacle(w, Vec3(4, 0, 0), Vec3(2, 0.5f, 2));  // hangs at 1.25 to 1.75
    SetLocalY(beam.transform, 1.5f);
    GameObject& step = AddObstacle(w, Vec3(0, 0, 5), Vec3(2, 0.2f, 2));  // low enough to step onto
    (void)step;
    EXPECT_TRUE(Walkable(w, Vec3(-4, 0, 0))) << "agents walk under a high shelf";
    EXPECT_FALSE(Walkable(w, Vec3(4, 0, 0))) << "a beam at chest height blocks";
    Vec3 hit;
    ASSERT_TRUE(w.System<NavSystem>().SamplePosition(Vec3(0, 0.2f, 5), 0.3f, hit));
    // The floor's height of 0 is also within reach of the sample, so the height is what shows that
    // the hit is on top of the step.
    EXPECT_NEAR(hit.y, 0.2f, 0.05f) << "a low step is walked over";
}

TEST(NavMeshBuild, VolumesFollowTheirParents) {
    World w;
    GameObject& room = w.scene().CreateObject("Room");
    room.transform.SetLocalPosition(Vec3(50, 3, 0));
    room.transform.SetLocalEulerAngles(Vec3(0, 90, 0));
    GameObject& floor = w.scene().CreateObject("Floor", &room);
    floor.transform.SetLocalPosition(Vec3(0, -0.25f, 0));
    floor.AddComponent<NavSurface>().size = Vec3(10, 0.5f, 4);  // turned: 4 along x, 10 along z
    GameObject& post = w.scene().CreateObject("Post", &room);
    post.transform.SetLocalPosition(Vec3(3, 0.5f, 0));  // turned: at z = -3
    post.AddComponent<NavObstacle>().size = Vec3(1, 1, 1);
    EXPECT_TRUE(Walkable(w, Vec3(50, 3, 4)));
    // 4 from the room's centre is inside the floor's unturned half length of 5 but outside the
    // half width of 2 it has along x once turned.
    EXPECT_FALSE(Walkable(w, Vec3(54, 3, 0))) << "the floor turned with its room";
    EXPECT_FALSE(Walkable(w, Vec3(50, 3, -3))) << "the post turned with its room";
    // The mirror point of the post stays open, which fixes the direction of the turn as well as
    // its axis.
    EXPECT_TRUE(Walkable(w, Vec3(50, 3, 3)));
}

TEST(NavMeshBuild, RebuildsOnlyAfterAVolumeChanges) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    GameObject& box = AddObstacle(w, Vec3(0), Vec3(2, 1, 2));
    auto& nav = w.System<NavSystem>();
    w.RunFrames(10);
    // Ten frames without a change still leave one build.
    EXPECT_EQ(nav.buildCount(), 1);
    EXPECT_FALSE(Walkable(w, Vec3(0, 0, 0)));

    SetLocalX(box.transform, 5);  // moved
    w.RunFrames(1);
    EXPECT_EQ(nav.buildCount(), 2);
    RunUntilBuilt(w);
    EXPECT_TRUE(Walkable(w, Vec3(0, 0, 0)));
    EXPECT_FALSE(Walkable(w, Vec3(5, 0, 0)));

    box.GetComponent<NavObstacle>()->size = Vec3(6, 1, 2);  // resized
    w.RunFrames(1);
    EXPECT_EQ(nav.buildCount(), 3);
    RunUntilBuilt(w);
    // The box is centred on 5 and now reaches 8; before the resize it ended at 6, where 7.5 was
    // open.
    EXPECT_FALSE(Walkable(w, Vec3(7.5f, 0, 0)));

    box.SetActive(false);  // hidden
    w.RunFrames(1);
    EXPECT_EQ(nav.buildCount(), 4);
    RunUntilBuilt(w);
    EXPECT_TRUE(Walkable(w, Vec3(5, 0, 0)));

    GameObject& land = AddFloor(w, Vec3(25, 0, 0), Vec3(10, 0.5f, 10));  // a piece of land opens
    // No frame has run since the floor was added, so this query is what makes the count rise
    // below.
    EXPECT_TRUE(nav.hasNavMesh());
    EXPECT_EQ(nav.buildCount(), 5) << "a query takes the change up at once";
    RunUntilBuilt(w);
    EXPECT_TRUE(Walkable(w, Vec3(25, 0, 0)));
    EXPECT_EQ(nav.buildCount(), 5);
    w.scene().Destroy(land);
    w.RunFrames(2);
    EXPECT_EQ(nav.buildCount(), 6);
    RunUntilBuilt(w);
    EXPECT_FALSE(Walkable(w, Vec3(25, 0, 0)));
    w.RunFrames(10);
    EXPECT_EQ(nav.buildCount(), 6);
}

TEST(NavMeshBuild, WithoutFloorThereIsNoMeshAndAgentsStandStill) {
    World w;
    AddObstacle(w, Vec3(0), Vec3(1, 1, 1));
    NavMeshAgent& a = AddAgent(w, Vec3(3, 0, 0));
    SendEveryFrame(a, Vec3(-3, 0, 0));
    w.RunFrames(30);
    EXPECT_FALSE(w.System<NavSystem>().hasNavMesh());
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.pathPending()) << "nothing stays pending for ever";
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.velocity(), Vec3(0));
    EXPECT_EQ(a.transform().position(), Vec3(3, 0, 0));
}

TEST(NavMeshBuild, FloorFullyCoveredByObstaclesGivesNoMesh) {
    World w;
    AddFloor(w, Vec3(0), Vec3(4, 0.5f, 4));
    // The obstacle overhangs the floor by 0.5 on each side. A floor exists here, unlike in the
    // test above, but no walkable part of it is left.
    AddObstacle(w, Vec3(0), Vec3(5, 1, 5));
    EXPECT_FALSE(w.System<NavSystem>().hasNavMesh());
}

// Volumes know their changes through their transform chain: a parent moved
// by one field rebuilds the mesh, an object outside the chain or a value
// written again unchanged does not.
TEST(NavMeshBuild, ChangesUpAVolumesChainRebuildAndOthersDoNot) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    GameObject& room = w.scene().CreateObject("Room");
    GameObject& shelf = w.scene().CreateObject("Shelf", &room);
    GameObject& box = AddObstacle(w, Vec3(0), Vec3(2, 1, 2));
    box.SetParent(&shelf, true);
    GameObject& stranger = w.scene().CreateObject("Stranger");
    auto& nav = w.System<NavSystem>();
    w.RunFrames(3);
    // Counts are compared with this reading, so the builds made during the set-up do not matter.
    const int built = nav.buildCount();
    EXPECT_FALSE(Walkable(w, Vec3(0, 0, 0)));

    SetLocalX(stranger.transform, 3);
    // Writes back the value it already has; the setter runs, but the volume stays where it was.
    box.transform.SetLocalPosition(box.transform.localPosition());
    room.transform.SetLocalScale(Vec3(1.0f));
    w.RunFrames(3);
    EXPECT_EQ(nav.buildCount(), built) << "nothing of the volume changed";

    SetLocalZ(room.transform, 6);  // the grandparent, one field
    w.RunFrames(1);
    EXPECT_EQ(nav.buildCount(), built + 1);
    RunUntilBuilt(w);
    EXPECT_TRUE(Walkable(w, Vec3(0, 0, 0)));
    EXPECT_FALSE(Walkable(w, Vec3(0, 0, 6)));

    // The box's own local position never left the origin, only the room moved, so dropping the
    // parent without keeping the world place brings it back there.
    box.SetParent(nullptr, false);  // back where its local values put it
    w.RunFrames(1);
    EXPECT_EQ(nav.buildCount(), built + 2);
    RunUntilBuilt(w);
    EXPECT_FALSE(Walkable(w, Vec3(0, 0, 0)));
    w.RunFrames(3);
    EXPECT_EQ(nav.buildCount(), built + 2);
}
