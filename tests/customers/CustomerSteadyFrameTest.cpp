// Customers walk, wait and stand in every frame of a session: between the
// moments when something happens to them (a creation, a turn, a tween), a
// frame must not cost an allocation.
// This program's allocator counts in this file: GCC, seeing the counting
// operator new and the library's delete inlined side by side, takes the pair
// for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <gtest/gtest.h>

#include "CustomerCafe.h"
#include <algorithm>
#include <vector>

#include "platform/nav/NavMeshAgent.h"
#include "support/CountingAllocator.h"

using namespace lc;
using lc::test::gAllocations;
using test::CustomerCafe;
using test::Served;

TEST(CustomerSteadyFrame, WalkingWaitingAndSittingAllocateNothing) {
    CustomerCafe cafe(Served({{keys::ComputerCount, 3}, {keys::AutoCashier, 1}}));
    // The sign's picture loop makes a new routine at each turn; that is the
    // sign's cost, not the customers'.
    cafe.world.scene().Find("Cafe/AreaOne/Doors/OpenSign")->SetActive(false);
    for (int i = 0; i < 5; ++i) {
        cafe.LetIn();
        cafe.world.RunFrames(1);
    }
    cafe.world.RunFor(15);  // four seated, one at the waiting spot
    ASSERT_TRUE(cafe.arrivals().WaitingCustomer);
    long before = gAllocations.load();
    cafe.world.RunFrames(120);
    EXPECT_EQ(gAllocations.load() - before, 0) << "standing";

    // A sixth on its way in through the door... (the seat hand-over and the
    // creation allocate; the walk itself must not).
    cafe.arrivals().WaitingCustomer = nullptr;
    cafe.seats().ReservedComputer[3] = false;
    Ref<CustomerNavmesh> walker(cafe.LetIn());
    cafe.world.RunFor(1.5);
    ASSERT_TRUE(walker && walker->agent->hasPath());
    before = gAllocations.load();
    cafe.world.RunFrames(20);
    EXPECT_EQ(gAllocations.load() - before, 0) << "walking";
}

// The fully bought cafe running by itself: customers arrive, play, pay and
// leave, each one made from its template and destroyed at the exit. Once
// the cafe has seen its busiest moments, a customer coming and going takes
// the storage of one that went.
TEST(CustomerSteadyFrame, CustomersComingAndGoingAllocateNothing) {
    CustomerCafe cafe(Served({{keys::ComputerCount, 10}, {keys::LandCount, 2}, {keys::AutoCashier, 1}, {keys::HelperCount, 3}, {keys::AutoHelper, 1},
                              {keys::LandPlusTutorial, 1}}),
                      CustomerCafe::Chain::Running);
    cafe.world.RunFor(600);
    // Who is in the cafe, read without an allocation: the lists keep their room.
    std::vector<ObjectHandle> present, now;
    present.reserve(64);
    now.reserve(64);
    auto look = [&cafe](std::vector<ObjectHandle>& into) {
        into.clear();
        for (GameObject* c : cafe.arrivals().parentObj->children())
            if (c->GetComponent<CustomerNavmesh>() && !c->destroyPending()) into.push_back(c->handle());
    };
    look(present);
    int arrived = 0, left = 0;
    const long before = gAllocations.load();
    for (int frame = 0; frame < 180 * 60; ++frame) {
        cafe.world.RunFrames(1);
        if (frame % 30 != 0) continue;
        look(now);
        for (const ObjectHandle& h : now) arrived += std::find(present.begin(), present.end(), h) == present.end();
        for (const ObjectHandle& h : present) left += std::find(now.begin(), now.end(), h) == now.end();
        present.swap(now);
    }
    const long allocations = gAllocations.load() - before;
    ASSERT_GE(arrived, 5);
    ASSERT_GE(left, 5);
    EXPECT_EQ(allocations, 0) << arrived << " customers came and " << left << " went";
}
