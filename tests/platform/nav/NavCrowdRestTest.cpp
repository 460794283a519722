// A crowd whose agents all stand still takes no step at all: only walkers
// are stepped, and nobody moves a standing agent, overlapping or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "NavTestScene.h"

using namespace lc;
using namespace lc::test;

namespace {

// Holds a world with three agents that have never been sent anywhere. With the default radius of
// 0.4, agents 0 and 1 stand 0.3 apart where touching would be 0.8, so they overlap deeply, while
// agent 2 at x = 3 is clear of both. The pointers refer to components that live in `w`, so they
// must not be used after the group is gone.
struct StandingGroup {
    World w;
    std::vector<NavMeshAgent*> agents;
    StandingGroup() {
        AddFloor(w, Vec3(0), Vec3(20, 0.5f, 20));
        // The first two overlap: still neither is pushed.
        for (const Vec3& at : {Vec3(0, 0, 0), Vec3(0.3f, 0, 0), Vec3(3, 0, 0)}) agents.push_back(&AddAgent(w, at));
        w.RunFor(1.0);
    }
    NavSystem& nav() { return w.System<NavSystem>(); }
    std::vector<Vec3> Positions() const {
        std::vector<Vec3> p;
        for (const NavMeshAgent* a : agents) p.push_back(a->transform().position());
        return p;
    }
};

// Compares with SameBits instead of a tolerance, so even a tiny drift fails. The size check comes
// first because this form of std::equal reads `b` for the whole length of `a`.
bool SameBitsEach(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Vec3& x, const Vec3& y) {
               return SameBits(x, y);
           });
}

}  // namespace

TEST(NavCrowdRest, StandingAgentsTakeNoStepsAndStayExactlyWhereTheyStand) {
    StandingGroup g;
    const std::vector<Vec3> before = g.Positions();
    // The counter is a running total, so only the difference between two readings says anything
    // about the frames between them.
    const std::int64_t steps = g.nav().crowdStepCount();
    g.w.RunFor(3.0);
    EXPECT_EQ(g.nav().crowdStepCount(), steps);
    EXPECT_TRUE(SameBitsEach(g.Positions(), before));
}

TEST(NavCrowdRest, OnlyWalkersCostACrowdStep) {
    struct Case {
        std::string name;
        // Judged on the single frame after `change`: true means the step count must rise in it,
        // false that it must stay put. Walks started later, in `check`, do not count.
        bool walks;  // whether the change sets anyone walking
        std::function<void(StandingGroup&)> change;
        std::function<void(StandingGroup&)> check;
    };
    const std::vector<Case> cases = {
        {"one sent off", true,
         [](StandingGroup& g) { g.agents[2]->SetDestination(Vec3(6, 0, 6)); },
         [](StandingGroup& g) {
             // RunUntil gives -1 on a timeout, so anything above 0 means arrival in time. A failed
             // ASSERT leaves only this lambda, and the loop goes on to the next case.
             ASSERT_GT(RunUntil(g.w, 10, [&] { return Arrived(*g.agents[2]); }), 0);
             EXPECT_NEAR(glm::distance(g.agents[2]->transform().position(), Vec3(6, 0, 6)), 0.0f, 0.05f);
         }},
        {"one warped", false,
         [](StandingGroup& g) { ASSERT_TRUE(g.agents[0]->Warp(Vec3(-4, 0, 4))); },
         [](StandingGroup& g) {
             g.w.RunFor(0.5);
             EXPECT_NEAR(glm::distance(g.agents[0]->transform().position(), Vec3(-4, 0, 4)), 0.0f, 0.05f);
         }},
        {"one moved by code, then sent back", false,
         [](StandingGroup& g) { g.agents[2]->transform().SetPosition(Vec3(5, 0, -5)); },
         [](StandingGroup& g) {
             g.w.RunFor(0.5);
             // Sent back only here, after the step count was compared, which is why this case has
             // `walks` false although the agent walks in the end.
             g.agents[2]->SetDestination(Vec3(3, 0, 0));
             ASSERT_GT(RunUntil(g.w, 10, [&] { return Arrived(*g.agents[2]); }), 0);
             EXPECT_NEAR(glm::distance(g.agents[2]->transform().position(), Vec3(3, 0, 0)), 0.0f, 0.05f);
         }},
        {"a walker joins and goes round them", true,
         [](StandingGroup& g) {
             // The straight way along z = 0.1 passes within 0.1 of all three standing agents, so
             // arriving without a detour would show in `nearest`.
             NavMeshAgent& walker = AddAgent(g.w, Vec3(-5, 0, 0.1f));
             SendEveryFrame(walker, Vec3(6, 0, 0.1f));
             g.agents.push_back(&walker);
         },
         [](StandingGroup& g) {
             NavMeshAgent& walker = *g.agents.back();
             float nearest = 100;
             ASSERT_GT(RunUntil(g.w, 15, [&] {
                           // Only the first three are measured; the walker itself is the fourth
                           // entry and would give a distance of 0.
                           for (int i = 0; i < 3; ++i)
                               nearest = std::min(nearest, glm::distance(walker.transform().position(),
                                                                         g.agents[i]->transform().position()));
                           return Arrived(walker);
                       }),
                       0);
             EXPECT_GT(nearest, 0.5f) << "it kept clear of the standing agents";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandingGroup g;
        g.w.RunFor(0.5);
        const std::int64_t resting = g.nav().crowdStepCount();
        g.w.RunFor(0.5);
        // Two equal readings half a second apart show the count is at rest, so a rise after the
        // change can only come from the change.
        ASSERT_EQ(g.nav().crowdStepCount(), resting) << "at rest before the change";
        c.change(g);
        g.w.RunFrames(1);
        if (c.walks)
            EXPECT_GT(g.nav().crowdStepCount(), resting);
        else
            EXPECT_EQ(g.nav().crowdStepCount(), resting) << "nobody walks, nobody is stepped";
        c.check(g);
    }
}
