/*
 * Walks agents through small worlds on a navigation mesh and checks what they do frame by frame:
 * the way they take, where and how they stop, whom they go round, and how changes made at run time
 * reach them. A test builds a World, lays floors and obstacles, adds agents and mostly leaves a
 * Walker to send the same destination again each frame. It then runs frames, and the condition
 * handed to RunUntil often doubles as a probe that records an extreme, such as the nearest
 * approach or the widest detour. Times count 60 frames to the second, and a frame count above zero
 * is read as having arrived.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "NavTestScene.h"

using namespace lc;
using namespace lc::test;

namespace {

// A 20 x 20 floor cut in two along z = 0 by a wall with a 2-unit gap at
// x = 3..5.
void WallWithGap(World& w) {
    // The floor covers x = -10..10. The first part is 13 wide around -3.5, so it covers -10..3,
    // and the second is 5 wide around 7.5, so 5..10. Both are 0.3 thick, with faces at z = -0.15
    // and 0.15. DistanceToWall repeats these numbers, so the two must change together.
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    AddObstacle(w, Vec3(-3.5f, 0, 0), Vec3(13, 2, 0.3f));
    AddObstacle(w, Vec3(7.5f, 0, 0), Vec3(5, 2, 0.3f));
}

// Distance on the floor from `p` to the nearer of the wall's two parts.
float DistanceToWall(const Vec3& p) {
    // Distance to a rectangle: along each axis it is how far the point lies outside, or 0 when it
    // lies within the span. For p = (4, 0, 0) and the part ending at x = 3, dx is max(-14, 0, 1) =
    // 1 and dz is 0, giving 1.
    auto toBox = [&](float x0, float x1) {
        const float dx = std::max({x0 - p.x, 0.0f, p.x - x1});
        const float dz = std::max(std::fabs(p.z) - 0.15f, 0.0f);
        return std::sqrt(dx * dx + dz * dz);
    };
    return std::min(toBox(-10, 3), toBox(5, 10));
}

// Sideways departure from the line z = 0. It means something only for walks that run along the x
// axis, as those that use it do.
float Lateral(const Vec3& p) { return std::fabs(p.z); }

// Centre to centre with height ignored, so two upright bodies touch when this equals the sum of
// their radii.
float Distance2DTo(const NavMeshAgent& a, const NavMeshAgent& b) {
    const Vec3 d = a.transform().position() - b.transform().position();
    return std::sqrt(d.x * d.x + d.z * d.z);
}

}  // namespace

TEST(NavAgent, WalksAroundAWallThroughItsGap) {
    World w;
    WallWithGap(w);
    NavMeshAgent& a = AddAgent(w, Vec3(0, 0, -5), 0.2f);
    SendEveryFrame(a, Vec3(0, 0, 5));
    // The start of 100 exceeds any distance on a 20 x 20 floor, so the first sample replaces it.
    float mostX = 0, nearest = 100;
    // The condition samples the position before it answers, so the place of arrival is measured as
    // well.
    const int frames = RunUntil(w, 15, [&] {
        const Vec3 p = a.transform().position();
        mostX = std::max(mostX, p.x);
        nearest = std::min(nearest, DistanceToWall(p));
        return Arrived(a);
    });
    ASSERT_GT(frames, 0) << "never arrived";
    // The radius, less the little that the mesh's outline cuts off a corner.
    EXPECT_GT(nearest, 0.34f) << "walked into the wall";
    // The gap begins at x = 3, and a body that keeps its distance from the wall's end has to swing
    // out past 3.3.
    EXPECT_GT(mostX, 3.3f) << "did not go through the gap";
    // 0.2 is the stopping distance given to AddAgent, with a millimetre for rounding.
    EXPECT_LE(Distance2DForTest(a.transform().position(), Vec3(0, 0, 5)), 0.2f + 1e-3f);
    // About 14 units of way at 3.5 units/s, plus starting and braking.
    EXPECT_LT(frames / 60.0, 14.5 / 3.5 + 1.0);
}

// The parameter is the stopping distance.
class ArrivalAtStoppingDistance : public ::testing::TestWithParam<float> {};

// Runs in two phases: frame by frame up to the first frame within the stopping distance, where
// everything must already be at rest, then two more seconds in which nothing may change although
// the same destination keeps being sent.
TEST_P(ArrivalAtStoppingDistance, StopsWithVelocityExactlyZeroAndStaysStopped) {
    const float stop = GetParam();
    World w;
    WallWithGap(w);
    NavMeshAgent& a = AddAgent(w, Vec3(0, 0, -5), stop);
    SendEveryFrame(a, Vec3(0, 0, 5));
    auto& nav = w.System<NavSystem>();
    int arrivedAt = -1;
    // At most 900 frames. arrivedAt stays -1 if the agent does not get there, which the check
    // after the loop reports.
    for (int frame = 0; frame < 15 * 60 && arrivedAt < 0; ++frame) {
        w.RunFrames(1);
        // The remaining distance counts as arrival only once the search is done, so pending is
        // ruled out first.
        if (!a.pathPending() && a.remainingDistance() <= a.stoppingDistance) {
            // Within the stopping distance it has stopped, exactly.
            ASSERT_EQ(a.velocity(), Vec3(0)) << "frame " << frame;
            // The path must be gone in the very frame of arrival, not a frame later.
            ASSERT_FALSE(a.hasPath());
            arrivedAt = frame;
        } else {
            // Holds the Arrived helper to the same condition from the other side: it may not
            // report arrival early.
            ASSERT_FALSE(Arrived(a));
        }
    }
    ASSERT_GE(arrivedAt, 0) << "never came within " << stop;
    EXPECT_LE(Distance2DForTest(a.transform().position(), Vec3(0, 0, 5)), stop + 1e-3f);
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.03f);
    // 14.5 / 3.5 + 1 is about 5.1 s, or 308 frames. The same limit serves all the stopping
    // distances, so braking that tails off slowly near the end fails here.
    EXPECT_LT(arrivedAt / 60.0, 14.5 / 3.5 + 1.0) << "crept toward the end";

    const Vec3 restingAt = a.transform().position();
    const Quat facing = a.transform().rotation();
    // Taken at rest, so that a search set off by the repeated destination would show in the later
    // count.
    const auto searches = nav.pathSearchCount();
    for (int frame = 0; frame < 120; ++frame) {
        w.RunFrames(1);
        ASSERT_TRUE(Arrived(a)) << "frame " << frame << " after arriving";
        ASSERT_EQ(a.velocity(), Vec3(0));
    }
    // Compared exactly, not within a tolerance: a drift or turn too small to see would still add
    // up over a long stay.
    EXPECT_EQ(a.transform().position(), restingAt);
    EXPECT_EQ(a.transform().rotation(), facing);
    EXPECT_EQ(nav.pathSearchCount(), searches);
}

// Test names may hold only letters, digits and underscores, so the distance is written in
// hundredths: 0.05 becomes stop_5 and 1.5 becomes stop_150.
INSTANTIATE_TEST_SUITE_P(Nav, ArrivalAtStoppingDistance, ::testing::Values(0.0f, 0.05f, 0.5f, 1.5f, 4.0f),
                         [](const auto& info) { return "stop_" + std::to_string(static_cast<int>(info.param * 100)); });

TEST(NavAgent, SameDestinationEveryFrameSearchesOnce) {
    World w;
    WallWithGap(w);
    NavMeshAgent& a = AddAgent(w, Vec3(0, 0, -5));
    Walker& walker = SendEveryFrame(a, Vec3(0, 0, 5));
    auto& nav = w.System<NavSystem>();
    w.RunFrames(1);
    // The destination is sent and searched within the same frame, so one frame is enough for the
    // count to reach 1.
    EXPECT_EQ(nav.pathSearchCount(), 1);
    w.RunFrames(60);
    EXPECT_EQ(nav.pathSearchCount(), 1) << "walking on, same destination";
    // Takes effect at the next send, which is why a frame runs before the count is read again.
    walker.target = Vec3(-6, 0, -6);
    w.RunFrames(1);
    EXPECT_EQ(nav.pathSearchCount(), 2) << "a new destination";
    RunUntil(w, 10, [&] { return Arrived(a); });
    w.RunFrames(60);
    EXPECT_EQ(nav.pathSearchCount(), 2) << "arrived, same destination";
}

TEST(NavAgent, DestinationAtItsOwnPositionStopsItWhereItStands) {
    // A helper that meets its customer makes its own object its destination.
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    NavMeshAgent& a = AddAgent(w, Vec3(-5, 0, 0));
    Walker& walker = SendEveryFrame(a, Vec3(5, 0, 0));
    w.RunFrames(40);
    // Makes sure the agent is really under way, so the stop checked below is a stop out of motion.
    ASSERT_GT(glm::length(a.velocity()), 1.0f);
    // Runs after a send and aims the next one at where the agent stands then, so the destination
    // follows the agent. The first send still uses the target set on the next line.
    walker.afterSet = [&](NavMeshAgent& agent) { walker.target = agent.transform().position(); };
    walker.target = a.transform().position();
    const Vec3 there = walker.target;
    w.RunFrames(1);
    EXPECT_TRUE(Arrived(a));
    EXPECT_EQ(a.velocity(), Vec3(0));
    // At more than 1 unit/s a frame of walking covers over 0.016 units, so this bound leaves no
    // room for even one step of braking.
    EXPECT_LT(glm::distance(a.transform().position(), there), 1e-4f);
    // The target is written anew after each send from here on, and none of those sends may cost a
    // search.
    const auto searches = w.System<NavSystem>().pathSearchCount();
    w.RunFrames(30);
    EXPECT_TRUE(Arrived(a));
    EXPECT_EQ(w.System<NavSystem>().pathSearchCount(), searches);
}

// The sizes of the two agents and the outcome they should lead to. An agent counts as bodiless
// when its radius is 0.
struct PassCase {
    const char* name;
    float standerRadius, standerHeight;
    float walkerRadius;
    bool walkerGoesStraight;
};

class PassingThrough : public ::testing::TestWithParam<PassCase> {};

// The stander is exactly on the walker's straight line, so the widest sideways departure tells the
// two outcomes apart: near 0 when it walks through, clearly more when it goes round.
TEST_P(PassingThrough, BodilessAgentsAreWalkedThroughAndWalkThrough) {
    const PassCase& c = GetParam();
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    // The third argument is the stopping distance and the fourth the radius.
    NavMeshAgent& stander = AddAgent(w, Vec3(0, 0, 0), 0, c.standerRadius);
    stander.height = c.standerHeight;
    NavMeshAgent& walker = AddAgent(w, Vec3(-5, 0, 0), 0, c.walkerRadius);
    SendEveryFrame(walker, Vec3(5, 0, 0));
    float mostLateral = 0;
    const int frames = RunUntil(w, 10, [&] {
        mostLateral = std::max(mostLateral, Lateral(walker.transform().position()));
        return Arrived(walker);
    });
    ASSERT_GT(frames, 0);
    // The limits 0.02 and 0.3 lie far apart so that a slight waver is not taken for a detour.
    // Whether bodies overlap is not measured here; the tests that use Distance2DTo do that.
    if (c.walkerGoesStraight)
        EXPECT_LT(mostLateral, 0.02f) << c.name;
    else
        EXPECT_GT(mostLateral, 0.3f) << c.name;
    EXPECT_EQ(stander.transform().position(), Vec3(0, 0, 0)) << "a standing agent is not pushed";
}

// A detour is expected only where both radii are above 0. One radius of 0 on either side is enough
// to pass straight through, whatever the height.
INSTANTIATE_TEST_SUITE_P(Nav, PassingThrough,
                         ::testing::Values(PassCase{"solid_stander", 0.4f, 2, 0.4f, false},
                                           PassCase{"stander_radius_and_height_0", 0, 0, 0.4f, true},
                                           PassCase{"stander_radius_0", 0, 2, 0.4f, true},
                                           PassCase{"walker_radius_0", 0.4f, 2, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavAgent, RadiusChangedAtRunTimeTakesEffect) {
    // A seated customer's radius goes to 0 during its play time and back after.
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    NavMeshAgent& customer = AddAgent(w, Vec3(0, 0, 0));
    NavMeshAgent& helper = AddAgent(w, Vec3(-5, 0, 0));
    Walker& walk = SendEveryFrame(helper, Vec3(5, 0, 0));
    // A frame with both bodies in place first, so that the changes below have to reach agents
    // already being simulated.
    w.RunFrames(1);
    customer.radius = 0;
    customer.height = 0;
    float mostLateral = 0;
    RunUntil(w, 10, [&] {
        mostLateral = std::max(mostLateral, Lateral(helper.transform().position()));
        return Arrived(helper);
    });
    EXPECT_LT(mostLateral, 0.02f) << "walked through the bodiless customer";

    customer.radius = 0.4f;
    customer.height = 2;
    // Sends the helper back along the same line, so it meets the customer a second time, now with
    // a body.
    walk.target = Vec3(-5, 0, 0);
    mostLateral = 0;
    ASSERT_GT(RunUntil(w, 10, [&] {
        mostLateral = std::max(mostLateral, Lateral(helper.transform().position()));
        return Arrived(helper);
    }), 0);
    EXPECT_GT(mostLateral, 0.3f) << "went around the customer with its body back";
}

// One destination that no path leads to, and where the agent should end instead.
struct UnreachableCase {
    const char* name;
    Vec3 destination;
    Vec3 expected;  // the nearest point agents can reach
    float tolerance;
};

class Unreachable : public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(Unreachable, EndsAtTheNearestReachablePointAndIsNotPending) {
    const UnreachableCase& c = GetParam();
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    // As wide as the floor, so unlike WallWithGap it leaves no way round.
    AddObstacle(w, Vec3(0, 0, 0), Vec3(20, 2, 0.3f));       // walls off z > 0
    // The island covers z = -33..-27 while the main floor ends at z = -10, which leaves 17 units
    // without ground between them.
    AddFloor(w, Vec3(0, 0, -30), Vec3(6, 0.5f, 6));         // an island of its own
    NavMeshAgent& a = AddAgent(w, Vec3(0, 0, -5));
    SendEveryFrame(a, c.destination);
    // One frame holds one navigation step, and that must settle the request even though the point
    // itself cannot be reached.
    w.RunFrames(1);
    EXPECT_FALSE(a.pathPending());
    // Arrival has to be reported at the substitute point; measured against the destination asked
    // for, it would not come.
    const int frames = RunUntil(w, 15, [&] { return Arrived(a); });
    ASSERT_GT(frames, 0) << c.name;
    EXPECT_LT(Distance2DForTest(a.transform().position(), c.expected), c.tolerance)
        << c.name << ": at " << a.transform().position().x << ", " << a.transform().position().z;
    w.RunFrames(30);
    EXPECT_TRUE(Arrived(a));
    EXPECT_FALSE(a.pathPending());
}

// The expected points lie 0.45 inside an edge: the wall's near face at z = -0.15 gives -0.6, and
// the floor's edge at 10 gives 9.55. The start at z = -5 puts the agent on the side of the wall
// where z is negative.
INSTANTIATE_TEST_SUITE_P(
    Nav, Unreachable,
    ::testing::Values(UnreachableCase{"behind_the_wall", Vec3(2, 0, 5), Vec3(2, 0, -0.6f), 0.2f},
                      UnreachableCase{"off_the_floor", Vec3(40, 0, -5), Vec3(9.55f, 0, -5), 0.2f},
                      UnreachableCase{"on_another_island", Vec3(0, 0, -30), Vec3(0, 0, -9.55f), 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavAgent, SpeedChangedAtRunTimeTakesEffectAtOnce) {
    World w;
    // A way of 36 units takes 9 s even at 4 units/s, so the speeds below are read well before any
    // braking for the end.
    AddFloor(w, Vec3(0), Vec3(40, 0.5f, 10));
    NavMeshAgent& a = AddAgent(w, Vec3(-18, 0, 0));
    a.speed = 4;
    SendEveryFrame(a, Vec3(18, 0, 0));
    w.RunFor(1.5);
    ASSERT_NEAR(glm::length(a.velocity()), 4.0f, 1e-3f);

    a.speed = 1;
    const Vec3 before = a.transform().position();
    // Slowing down is not gradual: after a single frame the velocity must be within the new limit,
    // and the step within 1/60, about 0.017 units.
    w.RunFrames(1);
    EXPECT_LE(glm::length(a.velocity()), 1.0f + 1e-5f);
    EXPECT_LE(glm::distance(a.transform().position(), before), 1.0f / 60 + 1e-4f);

    a.speed = 2.5f;
    // Speeding up is gradual: after one frame the agent is faster than 1, and within half a second
    // it has reached 2.5.
    w.RunFrames(1);
    EXPECT_GT(glm::length(a.velocity()), 1.0f) << "speeding up starts at once";
    w.RunFor(0.5);
    EXPECT_NEAR(glm::length(a.velocity()), 2.5f, 1e-3f);
}

TEST(NavAgent, SpeedSetWhileHiddenHoldsWhenShown) {
    // Helpers bought later walk at the current speed level.
    World w;
    AddFloor(w, Vec3(0), Vec3(40, 0.5f, 10));
    NavMeshAgent& a = AddAgent(w, Vec3(-18, 0, 0));
    a.gameObject().SetActive(false);
    // A frame spent hidden, so the speed is set while the agent takes no part in navigation.
    w.RunFrames(1);
    a.speed = 1.5f;
    a.gameObject().SetActive(true);
    SendEveryFrame(a, Vec3(18, 0, 0));
    // Two seconds at 1.5 units/s cover about 3 of the 36 units, so this is steady walking speed.
    w.RunFor(2);
    EXPECT_NEAR(glm::length(a.velocity()), 1.5f, 1e-3f);
}

// Order within a frame: the Walker sets the destination, afterSet reads the state, and the
// navigation step searches. The request is therefore pending at the first reading and settled by
// the second.
TEST(NavAgent, PendingLastsUntilTheNavigationStepOfTheFrame) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    NavMeshAgent& a = AddAgent(w, Vec3(-5, 0, 0));
    int sets = 0;
    // Both start with the value that fails, so a callback that did not run cannot pass unnoticed.
    bool pendingAfterSet = false, pendingNextFrame = true;
    Walker& walker = SendEveryFrame(a, Vec3(5, 0, 0));
    walker.afterSet = [&](NavMeshAgent& agent) {
        if (sets == 0) pendingAfterSet = agent.pathPending();
        // Read after the same destination was set a second time: repeating it must not make the
        // agent pending again.
        if (sets == 1) pendingNextFrame = agent.pathPending();
        ++sets;
    };
    w.RunFrames(2);
    EXPECT_TRUE(pendingAfterSet) << "the frame it was set in";
    EXPECT_FALSE(pendingNextFrame) << "the next frame";
    EXPECT_TRUE(a.hasPath());
}

namespace {
// Sends its agent from LateUpdate, after the navigation step of the frame.
class LateSender : public Component {
public:
    Vec3 target{0.0f};
    void LateUpdate() override { gameObject().GetComponent<NavMeshAgent>()->SetDestination(target); }
};
// Reads pathPending during Update.
class PendingProbe : public Component {
public:
    // One entry for each Update, so the index is the frame's number.
    std::vector<bool> seen;
    void Update() override { seen.push_back(gameObject().GetComponent<NavMeshAgent>()->pathPending()); }
};
}  // namespace

// Frame 0: Update sees nothing pending, then LateUpdate sets the destination. Frame 1: Update sees
// it pending, the navigation step resolves it, and LateUpdate sends the same point again. Frame 2:
// that repeat has left nothing pending.
TEST(NavAgent, DestinationSetLateInAFrameIsPendingThroughTheNextUpdateOnly) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    NavMeshAgent& a = AddAgent(w, Vec3(-5, 0, 0));
    a.gameObject().AddComponent<LateSender>().target = Vec3(5, 0, 0);
    PendingProbe& probe = a.gameObject().AddComponent<PendingProbe>();
    w.RunFrames(3);
    ASSERT_EQ(probe.seen.size(), 3u);
    EXPECT_FALSE(probe.seen[0]);
    EXPECT_TRUE(probe.seen[1]);
    EXPECT_FALSE(probe.seen[2]);
}

TEST(NavAgent, InactiveAgentsStandStillAndCarryOnWhenShown) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    NavMeshAgent& a = AddAgent(w, Vec3(-5, 0, 0));
    SendEveryFrame(a, Vec3(5, 0, 0));
    auto& nav = w.System<NavSystem>();
    w.RunFrames(30);
    EXPECT_EQ(nav.agentsOnMesh(), 1);
    a.gameObject().SetActive(false);
    // Read with no frame run since hiding, so even one last step would show as a difference.
    const Vec3 stoppedAt = a.transform().position();
    w.RunFrames(30);
    EXPECT_EQ(a.transform().position(), stoppedAt);
    // A hidden agent is taken off the mesh count, and below it is not left pending either.
    EXPECT_EQ(nav.agentsOnMesh(), 0);
    EXPECT_FALSE(a.pathPending());
    a.gameObject().SetActive(true);
    EXPECT_GT(RunUntil(w, 10, [&] { return Arrived(a); }), 0);
    EXPECT_LT(Distance2DForTest(a.transform().position(), Vec3(5, 0, 0)), 1e-3f);
}

TEST(NavAgent, DestroyedAgentsLeaveTheCrowdAndNobodyWalksAroundThem) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    NavMeshAgent& gone = AddAgent(w, Vec3(0, 0, 0));
    NavMeshAgent& walker = AddAgent(w, Vec3(-5, 0, 0));
    SendEveryFrame(walker, Vec3(5, 0, 0));
    auto& nav = w.System<NavSystem>();
    // Both agents have to be part of the navigation before one is destroyed, or the drop in the
    // count would prove nothing.
    w.RunFrames(1);
    EXPECT_EQ(nav.agentCount(), 2);
    w.scene().Destroy(gone.gameObject());
    w.RunFrames(1);
    EXPECT_EQ(nav.agentCount(), 1);
    float mostLateral = 0;
    ASSERT_GT(RunUntil(w, 10, [&] {
        mostLateral = std::max(mostLateral, Lateral(walker.transform().position()));
        return Arrived(walker);
    }), 0);
    // The walker's line runs through the spot where the destroyed agent stood, so a body left
    // behind in the crowd would force a detour.
    EXPECT_LT(mostLateral, 0.02f);
}

TEST(NavAgent, TurnsTowardItsVelocityAtItsAngularSpeed) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    // Along +x, off the border of two tiles of the mesh (z = 0), where the
    // way runs along polygon edges and wavers by a degree or two.
    NavMeshAgent& a = AddAgent(w, Vec3(-5, 0, 1));  // faces +z
    // 90 degrees a second is 1.5 a frame. The quarter turn from +z to +x thus takes 60 frames, and
    // the loop's 90 leave time to settle.
    a.angularSpeed = 90;
    SendEveryFrame(a, Vec3(5, 0, 1));
    float previous = 0;
    for (int frame = 0; frame < 90; ++frame) {
        w.RunFrames(1);
        const Vec3 f = a.transform().forward();
        // Arguments in the order x, z make the yaw 0 when facing +z and 90 when facing +x.
        const float yaw = glm::degrees(std::atan2(f.x, f.z));
        ASSERT_LE(yaw - previous, 90.0f / 60.0f + 1e-3f) << "frame " << frame;
        // The yaw may only grow, so swinging back is caught as well as turning too fast.
        ASSERT_GE(yaw, previous - 1e-3f);
        previous = yaw;
    }
    EXPECT_NEAR(previous, 90.0f, 0.5f);
    EXPECT_NEAR(a.transform().up().y, 1.0f, 1e-5f);
}

TEST(NavAgent, StoppedHoldsStillAtOnceAndKeepsItsPath) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    NavMeshAgent& a = AddAgent(w, Vec3(-5, 0, 0));
    SendEveryFrame(a, Vec3(5, 0, 0));
    w.RunFrames(40);
    a.isStopped = true;
    // The stop needs one navigation step to apply. The position is taken after that frame, and
    // from then on it must not change at all.
    w.RunFrames(1);
    const Vec3 heldAt = a.transform().position();
    EXPECT_EQ(a.velocity(), Vec3(0));
    w.RunFrames(30);
    EXPECT_EQ(a.transform().position(), heldAt);
    // Being held differs from having arrived: the path stays, so clearing isStopped lets the agent
    // walk on.
    EXPECT_TRUE(a.hasPath());
    EXPECT_FALSE(Arrived(a));
    a.isStopped = false;
    EXPECT_GT(RunUntil(w, 10, [&] { return Arrived(a); }), 0);
}

TEST(NavAgent, WarpMovesAtOnceAndKeepsTheDestination) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    NavMeshAgent& a = AddAgent(w, Vec3(-5, 0, 0));
    SendEveryFrame(a, Vec3(5, 0, 0));
    w.RunFrames(20);
    EXPECT_TRUE(a.Warp(Vec3(0, 0, 6)));
    // No frame has run since the call, so Warp itself has to move the object.
    EXPECT_LT(Distance2DForTest(a.transform().position(), Vec3(0, 0, 6)), 1e-3f);
    EXPECT_GT(RunUntil(w, 10, [&] { return Arrived(a); }), 0);
    EXPECT_LT(Distance2DForTest(a.transform().position(), Vec3(5, 0, 0)), 1e-3f);
    // Returning false does not mean nothing happened: the object is put at the point asked for,
    // and the agent is then off the mesh.
    EXPECT_FALSE(a.Warp(Vec3(50, 0, 0))) << "far off the floor";
    EXPECT_EQ(a.transform().position(), Vec3(50, 0, 0));
    EXPECT_FALSE(a.isOnNavMesh());
}

namespace {
// Moves its object along x every frame, the way the player's controller does.
class Slider : public Component {
public:
    void Update() override { transform().SetLocalPosition(transform().localPosition() + Vec3(0.05f, 0, 0)); }
};
}  // namespace

TEST(NavAgent, AgentWithoutPathFollowsItsObjectAndOthersGoAroundIt) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    NavMeshAgent& player = AddAgent(w, Vec3(-3, 0, 0));
    player.gameObject().AddComponent<Slider>();
    NavMeshAgent& walker = AddAgent(w, Vec3(5, 0, 0));
    SendEveryFrame(walker, Vec3(-5, 0, 0));
    float mostLateral = 0;
    for (int frame = 0; frame < 100; ++frame) {
        w.RunFrames(1);
        // The object moves 0.05 a frame from x = -3 and so reaches 2 after 100 frames. Its agent
        // has to follow and may not pull it back. The frame just run has already moved it, hence
        // frame + 1.
        ASSERT_NEAR(player.transform().position().x, -3 + 0.05f * (frame + 1), 1e-4f) << "frame " << frame;
        mostLateral = std::max(mostLateral, Lateral(walker.transform().position()));
    }
    EXPECT_TRUE(player.isOnNavMesh());
    EXPECT_GT(mostLateral, 0.3f) << "the walker went around the player";
}

TEST(NavAgent, ARebuildMidWalkSendsAgentsAroundTheNewObstacle) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    NavMeshAgent& a = AddAgent(w, Vec3(0, 0, -6));
    SendEveryFrame(a, Vec3(0, 0, 6));
    // The agent is already walking a path straight through the spot where the obstacle will
    // appear.
    w.RunFrames(20);
    AddObstacle(w, Vec3(0, 0, 0), Vec3(6, 2, 1));  // a counter delivered in its way
    bool touched = false;
    ASSERT_GT(RunUntil(w, 10, [&] {
        const Vec3 p = a.transform().position();
        // The obstacle covers x = -3..3 and z = -0.5..0.5. The zone adds 0.2 on all sides, and
        // once entered it stays recorded.
        touched = touched || (std::fabs(p.x) < 3.2f && std::fabs(p.z) < 0.7f);
        return Arrived(a);
    }), 0);
    EXPECT_FALSE(touched);
    // One build for the floor and one for the new obstacle; further frames must not build again.
    EXPECT_EQ(w.System<NavSystem>().buildCount(), 2);
}

TEST(NavAgent, ManyAgentsWithAndWithoutBodiesAllArrive) {
    // More agents than a crowd first holds, of both kinds.
    World w;
    AddFloor(w, Vec3(0), Vec3(30, 0.5f, 30));
    AddObstacle(w, Vec3(0), Vec3(4, 1, 4));
    std::vector<NavMeshAgent*> agents;
    // Ten columns 2.6 apart in six rows 2 apart. Columns 0 and 5 have radius 0, which makes 12
    // bodiless agents among the 60.
    for (int i = 0; i < 60; ++i) {
        const float x = -12.0f + static_cast<float>(i % 10) * 2.6f;
        const float z = -12.0f + static_cast<float>(i / 10) * 2.0f;
        NavMeshAgent& a = AddAgent(w, Vec3(x, 0, z), 0.3f, i % 5 == 0 ? 0.0f : 0.4f);
        // Mirrored through the centre, where the obstacle stands: the agent from (-12, -12) goes
        // to (12, 12), so the whole crowd has to cross.
        SendEveryFrame(a, Vec3(-x, 0, -z));
        agents.push_back(&a);
    }
    // Arrival must hold for all of them in the same frame, so an agent pushed off its place again
    // would delay the end.
    const int frames = RunUntil(w, 30, [&] {
        return std::all_of(agents.begin(), agents.end(), [](const NavMeshAgent* a) { return Arrived(*a); });
    });
    EXPECT_GT(frames, 0);
    // Prints the state of those that did not arrive, to help explain a timeout.
    for (NavMeshAgent* a : agents)
        if (!Arrived(*a)) {
            const Vec3 p = a->transform().position();
            printf("stuck at %.2f %.2f -> %.2f %.2f rem %.3f vel %.3f path %d pend %d r %.1f\n", p.x, p.z, a->destination().x,
                   a->destination().z, a->remainingDistance(), glm::length(a->velocity()), a->hasPath(), a->pathPending(), a->radius);
        }
    EXPECT_EQ(w.System<NavSystem>().agentsOnMesh(), 60);
}

// A corridor just one body wide, with somebody standing in it: no room to
// go round. The walker waits behind them, never walking into them, and goes
// on once they step out of the way.
TEST(NavAgent, WalkerWaitsBehindAStandingAgentItCannotPass) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    // The walls run from x = -6 to 6 with inner faces at z = -0.85 and 0.85. The walker starts at
    // x = -7, outside the corridor, and the stander is in its middle.
    AddObstacle(w, Vec3(0, 0, 1.0f), Vec3(12, 2, 0.3f));
    AddObstacle(w, Vec3(0, 0, -1.0f), Vec3(12, 2, 0.3f));
    NavMeshAgent& stander = AddAgent(w, Vec3(0, 0, 0));
    NavMeshAgent& walker = AddAgent(w, Vec3(-7, 0, 0));
    SendEveryFrame(walker, Vec3(7, 0, 0));
    const float touching = stander.radius + walker.radius;
    float closest = 1e9f;
    // The condition answers false on purpose, so the full 6 s are watched and waiting is seen to
    // last.
    RunUntil(w, 6, [&] {
        closest = std::min(closest, Distance2DTo(walker, stander));
        return false;
    });
    EXPECT_GT(closest, touching - 0.05f) << "capsules overlapped";
    EXPECT_LT(walker.transform().position().x, 0.0f) << "still behind the one in the way";
    EXPECT_EQ(stander.transform().position(), Vec3(0, 0, 0)) << "a walker does not shove";
    // z = 6 lies beyond the corridor's wall, so the stander no longer blocks the way.
    stander.Warp(Vec3(0, 0, 6));
    EXPECT_GT(RunUntil(w, 10, [&] { return Arrived(walker); }), 0) << "on its way once the corridor is free";
    EXPECT_LT(Distance2DForTest(walker.transform().position(), Vec3(7, 0, 0)), 0.05f);
}

TEST(NavAgent, APointThatIsNotANumberIsRefused) {
    World w;
    AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
    NavMeshAgent& a = AddAgent(w, Vec3(-5, 0, 0));
    // Set once, with no Walker to repeat it, so the agent can arrive only if the refused point
    // below left this destination in place.
    a.SetDestination(Vec3(5, 0, 0));
    a.SetDestination(Vec3(std::nanf(""), 0, 0));
    EXPECT_EQ(a.destination(), Vec3(5, 0, 0));
    // A point that is not finite is refused without moving the object, unlike one merely off the
    // floor; otherwise the arrival below could not happen.
    EXPECT_FALSE(a.Warp(Vec3(0, INFINITY, 0)));
    EXPECT_GT(RunUntil(w, 10, [&] { return Arrived(a); }), 0);
    EXPECT_LT(Distance2DForTest(a.transform().position(), Vec3(5, 0, 0)), 1e-3f);
}

// Walkers steer round people standing in the cafe: they never walk into
// them, and nobody standing is shoved aside by a walker brushing past.
TEST(NavAgent, WalkersGoRoundStandingAgentsWithoutOverlappingThem) {
    struct Case {
        const char* name;
        float offset;  // of the walker's line from the standing agent's centre
    };
    // Head-on, neither side is the shorter way round, and 0.05 barely tips that balance. A new
    // World for each case keeps them independent.
    for (const Case& c : {Case{"head-on", 0.0f}, Case{"brushing past", 0.5f}, Case{"a hair off centre", 0.05f}}) {
        World w;
        AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
        NavMeshAgent& stander = AddAgent(w, Vec3(0, 0, 0));
        NavMeshAgent& walker = AddAgent(w, Vec3(-6, 0, c.offset));
        SendEveryFrame(walker, Vec3(6, 0, c.offset));
        const float touching = stander.radius + walker.radius;
        float closest = 1e9f;
        const int frames = RunUntil(w, 15, [&] {
            closest = std::min(closest, Distance2DTo(walker, stander));
            return Arrived(walker);
        });
        EXPECT_GT(frames, 0) << c.name << ": the walker got there";
        EXPECT_GT(closest, touching - 0.05f) << c.name << ": capsules overlapped";
        EXPECT_EQ(stander.transform().position(), Vec3(0, 0, 0)) << c.name;
    }
}

// The row of seated customers along the desks: each stands a little into the
// lane a helper takes beside the desks, with room on the other side. The
// helper goes round every one of them, never into one, and does not creep.
TEST(NavAgent, AWalkerBesideAWallGoesRoundARowOfStandingAgents) {
    // How far the standing agents' centres lie from the helper's lane, on the side away from the
    // wall.
    for (const float into : {0.1f, 0.2f, 0.3f}) {
        World w;
        AddFloor(w, Vec3(0), Vec3(20, 0.5f, 24));
        AddObstacle(w, Vec3(-3, 0, 0), Vec3(0.3f, 2, 20));
        const float lane = -3.0f + 0.15f + w.System<NavSystem>().settings().agentRadius;  // as near the wall as it goes
        NavMeshAgent& walker = AddAgent(w, Vec3(lane, 0, -9));
        std::vector<NavMeshAgent*> row;
        // Places six agents at z = -6, -3.8, -1.6, 0.6, 2.8 and 5; the next would be at 7.2, past
        // the limit.
        for (float z = -6.0f; z <= 6.0f; z += 2.2f) row.push_back(&AddAgent(w, Vec3(lane + into, 0, z)));
        walker.speed = 1.0f;
        SendEveryFrame(walker, Vec3(lane, 0, 9));
        float closest = 1e9f;
        const int frames = RunUntil(w, 40, [&] {
            for (const NavMeshAgent* a : row) closest = std::min(closest, Distance2DTo(walker, *a));
            return Arrived(walker);
        });
        ASSERT_GT(frames, 0) << into << ": the walker got there";
        // 1500 frames, or 25 s: 18 s for the straight way and 7 s to spare. Stalling at each of
        // the six would use that up.
        EXPECT_LT(frames, 60 * 25) << into << ": 18 m at 1 m/s, with the detours";
        // Both kinds of agent keep the radius AddAgent gives by default, so twice the walker's is
        // the distance at which they touch.
        EXPECT_GT(closest, walker.radius * 2 - 0.05f) << into << ": capsules overlapped";
    }
}
