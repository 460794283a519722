// Steady navigation frames allocate nothing: counted through every global
// operator new of this test program and through Detour's allocator.
#include <gtest/gtest.h>

#include <DetourAlloc.h>

#include <cstdlib>

#include "NavTestScene.h"
#include "support/CountingAllocator.h"

namespace {

void* DetourAlloc(size_t size, dtAllocHint) {
    ++lc::test::gAllocations;
    return std::malloc(size);
}
void DetourFree(void* p) { std::free(p); }

// Counts the allocations made while `run` runs.
template <class F>
long AllocationsDuring(F&& run) {
    const long before = lc::test::gAllocations.load();
    run();
    return lc::test::gAllocations.load() - before;
}

}  // namespace

using namespace lc;
using namespace lc::test;

namespace {
// Sends its agent back and forth between two points, a new search each time.
class Pacer : public Component {
public:
    Vec3 a{0.0f}, b{0.0f};
    bool toB = true;
    void Update() override {
        NavMeshAgent& agent = *gameObject().GetComponent<NavMeshAgent>();
        if (Arrived(agent)) toB = !toB;
        agent.SetDestination(toB ? b : a);
    }
};
}  // namespace

TEST(NavAllocation, SteadyFramesAllocateNothing) {
    dtAllocSetCustom(DetourAlloc, DetourFree);
    World w;
    AddFloor(w, Vec3(0), Vec3(30, 0.5f, 30));
    AddObstacle(w, Vec3(0), Vec3(4, 1, 4));
    for (int i = 0; i < 20; ++i) {
        NavMeshAgent& a = AddAgent(w, Vec3(-12.0f + i * 1.2f, 0, -10), 0.2f, i % 4 == 0 ? 0.0f : 0.4f);
        SendEveryFrame(a, Vec3(12.0f - i * 1.2f, 0, 10));
    }
    for (int i = 0; i < 4; ++i) {
        NavMeshAgent& a = AddAgent(w, Vec3(-6.0f + i * 4.0f, 0, 12), 0.1f);
        Pacer& p = a.gameObject().AddComponent<Pacer>();
        p.a = Vec3(-6.0f + i * 4.0f, 0, 12);
        p.b = Vec3(-6.0f + i * 4.0f, 0, 9);
    }
    AddAgent(w, Vec3(10, 0, 0));  // one that only stands
    w.RunFrames(30);  // everyone placed and under way
    auto& nav = w.System<NavSystem>();
    const auto searches = nav.pathSearchCount();
    const long allocations = AllocationsDuring([&] { w.RunFor(3.0); });
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(nav.pathSearchCount(), searches) << "the pacers searched anew while counted";
    // The counting itself sees both kinds of allocation.
    EXPECT_GT(AllocationsDuring([&] { AddAgent(w, Vec3(5, 0, 5)); }), 0);
    EXPECT_EQ(AllocationsDuring([] { dtFree(dtAlloc(64, DT_ALLOC_TEMP)); }), 1);
    dtAllocSetCustom(nullptr, nullptr);
}
