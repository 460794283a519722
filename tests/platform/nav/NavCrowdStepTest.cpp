// What a crowd step costs a walker: its corners are found again only when
// its corridor changes, and its velocities are sampled only when someone
// is in its way; and a walker boxed in by bodies waits inside the box
// instead of walking out through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "NavTestScene.h"

using namespace lc;
using namespace lc::test;

namespace {

float Distance2DTo(const NavMeshAgent& a, const NavMeshAgent& b) {
    return Distance2DForTest(a.transform().position(), b.transform().position());
}

}  // namespace

// Alone on an open floor, a walker's corridor changes only as it steps onto
// the next polygon: one corner search for the path and at most one for each
// polygon it enters, where searching every step would cost one a step.
TEST(NavCrowdStep, ALoneWalkerFindsCornersOnlyWhenItsCorridorChanges) {
    struct Case {
        const char* name;
        Vec3 from, to;
    };
    for (const Case& c : {Case{"straight across", Vec3(-8, 0, 0.3f), Vec3(8, 0, 0.3f)},
                          Case{"diagonally across", Vec3(-8, 0, -8), Vec3(8, 0, 8)}}) {
        World w;
        AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
        NavMeshAgent& walker = AddAgent(w, c.from);
        w.RunFrames(1);
        NavSystem& nav = w.System<NavSystem>();
        const std::int64_t searches = nav.cornerSearchCount();
        const std::int64_t steps = nav.crowdStepCount();
        walker.SetDestination(c.to);
        ASSERT_GT(RunUntil(w, 15, [&] { return Arrived(walker); }), 0) << c.name;
        const std::int64_t searched = nav.cornerSearchCount() - searches;
        const std::int64_t stepped = nav.crowdStepCount() - steps;
        const std::int64_t most = nav.polygonCount() + 1;
        ASSERT_GT(stepped, 2 * most) << c.name << ": a walk long enough to tell the two apart";
        EXPECT_GE(searched, 1) << c.name;
        EXPECT_LE(searched, most) << c.name << ": corners found again without a change of corridor";
        EXPECT_LT(Distance2DForTest(walker.transform().position(), c.to), 0.05f) << c.name;
    }
}

TEST(NavCrowdStep, VelocitiesAreSampledOnlyWhenSomeoneIsInTheWay) {
    struct Case {
        const char* name;
        bool company;  // a second walker coming the other way
    };
    for (const Case& c : {Case{"alone in the open", false}, Case{"meeting another head-on", true}}) {
        World w;
        AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
        std::vector<NavMeshAgent*> walkers{&AddAgent(w, Vec3(-6, 0, 0))};
        if (c.company) walkers.push_back(&AddAgent(w, Vec3(6, 0, 0)));
        for (NavMeshAgent* a : walkers) SendEveryFrame(*a, -a->transform().position());
        float closest = 1e9f;
        ASSERT_GT(RunUntil(w, 15, [&] {
                      if (c.company) closest = std::min(closest, Distance2DTo(*walkers[0], *walkers[1]));
                      return std::all_of(walkers.begin(), walkers.end(), [](const NavMeshAgent* a) { return Arrived(*a); });
                  }),
                  0)
            << c.name;
        const std::int64_t samplings = w.System<NavSystem>().velocitySampleCount();
        if (c.company) {
            EXPECT_GT(samplings, 0) << c.name << ": they sidestepped each other";
            EXPECT_GT(closest, walkers[0]->radius * 2 - 0.05f) << c.name << ": capsules overlapped";
        } else {
            EXPECT_EQ(samplings, 0) << c.name << ": nothing in the way, nothing to sample";
        }
    }
}

// Ringed by people standing shoulder to shoulder, with its destination
// outside the ring: the walker presses toward the gap nearest its way but
// never into anyone, and nobody in the ring is shoved.
TEST(NavCrowdStep, ABoxedInWalkerNeverOverlapsTheBodiesAroundIt) {
    for (const float gap : {0.0f, 0.3f}) {  // between neighbours of the ring: none, or less than a body
        World w;
        AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
        NavMeshAgent& walker = AddAgent(w, Vec3(0));
        const float body = walker.radius * 2;
        const int count = 8;
        // Far enough out that the walker fits inside, near enough that
        // neighbours of the ring touch (or leave `gap`).
        const float ring = (body + gap) / (2.0f * std::sin(3.14159265f / count));
        ASSERT_GT(ring, body) << "room for the walker in the middle";
        std::vector<NavMeshAgent*> others;
        std::vector<Vec3> at;
        for (int i = 0; i < count; ++i) {
            const float angle = 2.0f * 3.14159265f * (static_cast<float>(i) + 0.5f) / count;
            at.push_back(Vec3(ring * std::cos(angle), 0, ring * std::sin(angle)));
            others.push_back(&AddAgent(w, at.back()));
        }
        w.RunFrames(1);
        SendEveryFrame(walker, Vec3(8, 0, 0));
        float closest = 1e9f;
        RunUntil(w, 8, [&] {
            for (const NavMeshAgent* o : others) closest = std::min(closest, Distance2DTo(walker, *o));
            return false;
        });
        EXPECT_GT(closest, body - 0.05f) << gap << ": capsules overlapped";
        EXPECT_LT(Distance2DForTest(walker.transform().position(), Vec3(0)), ring) << gap << ": still inside";
        for (int i = 0; i < count; ++i) EXPECT_EQ(others[static_cast<std::size_t>(i)]->transform().position(), at[static_cast<std::size_t>(i)]) << gap;
    }
}

// Somebody standing on a walker's destination: the walker waits beside
// them, still and not arrived. When they leave (a customer getting up from
// the seat the next one walks to), it walks on to its destination instead
// of standing short of it; when they stay (helpers waiting round the seat
// of the customer they serve), it walks through them in the end rather
// than stand there for good.
TEST(NavCrowdStep, AWalkerWaitsBesideABodyOnItsDestinationThenGetsThere) {
    for (const bool leaves : {false, true}) {
        World w;
        AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
        const Vec3 seat(3, 0, 0);
        NavMeshAgent& sitter = AddAgent(w, seat);
        NavMeshAgent& walker = AddAgent(w, Vec3(-5, 0, 0.2f));
        w.RunFrames(1);
        SendEveryFrame(walker, seat);
        const float touching = walker.radius + sitter.radius;
        ASSERT_GT(RunUntil(w, 10, [&] { return !walker.hasPath() && !walker.pathPending(); }), 0)
            << leaves << ": stopped beside the sitter";
        EXPECT_FALSE(Arrived(walker)) << leaves << ": not where it was sent";
        EXPECT_EQ(walker.velocity(), Vec3(0)) << leaves;
        EXPECT_GT(Distance2DTo(walker, sitter), touching - 0.05f) << leaves << ": capsules overlapped";
        EXPECT_LT(Distance2DTo(walker, sitter), touching + 0.2f) << leaves << ": beside the sitter";
        if (leaves) {
            SendEveryFrame(sitter, Vec3(3, 0, 8));
            EXPECT_GT(RunUntil(w, 0.9, [&] { return Arrived(walker); }), 0) << "walked on once it was free";
        } else {
            w.RunFor(0.5);
            EXPECT_FALSE(Arrived(walker)) << "waits a while beside the one who stays";
            EXPECT_GT(Distance2DTo(walker, sitter), touching - 0.05f);
            EXPECT_GT(RunUntil(w, 3, [&] { return Arrived(walker); }), 0) << "got there in the end";
            EXPECT_EQ(sitter.transform().position(), seat) << "a walker does not shove";
        }
        EXPECT_LT(Distance2DForTest(walker.transform().position(), seat), 0.05f) << leaves;
    }
}
