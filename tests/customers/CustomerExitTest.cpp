// The exit volume removes any customer that touches it. One that had not
// been served yet (a path that brushes the volume) gives back what it held:
// its seat, its place in the desk's count and its pay slot.
#include <gtest/gtest.h>

#include "CustomerCafe.h"
#include "platform/nav/NavMeshAgent.h"

using namespace lc;
using test::CustomerCafe;
using test::Served;

namespace {

// Warps the customer's agent straight onto the volume, so a test can end its visit at any stage
// without walking it there. The removal shows only after frames have run, so callers step the
// world before they look. An ASSERT here returns from this helper alone; the calling test carries
// on.
void IntoTheExitVolume(CustomerCafe& cafe, CustomerNavmesh& c) {
    GameObject* volume = cafe.world.scene().Find("Cafe/Outside/ExitVolume");
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(c.agent->Warp(volume->transform.position()));
}

}  // namespace

TEST(CustomerExit, AServedCustomerIsRemovedAtTheExitAndChangesNothingMore) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> c(cafe.LetIn());
    ASSERT_TRUE(cafe.RunUntil([&] { return c->customerCashierTable; }, 20));
    c->HelperStartTimer();
    ASSERT_TRUE(cafe.RunUntil([&] { return c->ReachCashTable; }, 20));
    cafe.TakeCash(*c);
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 0);
    // A Ref turns false once its object is destroyed, so this waits for the removal itself. From
    // here on c must not be dereferenced.
    ASSERT_TRUE(cafe.RunUntil([&] { return !c; }, 20));
    // The count already fell to 0 when the cash was taken. If the exit gave it back a second time
    // it would read -1.
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 0);
    EXPECT_FALSE(cafe.arrivals().PaySlot(0)->isPositionOccupied);
    EXPECT_EQ(cafe.seats().ReservedComputer, std::vector<bool>{false});
}

// Mended: the customer kept its seat and its count for the rest of the run.
TEST(CustomerExit, ACustomerOnItsWayToASeatGivesBackTheSeatAndItsCount) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> c(cafe.LetIn());
    cafe.world.RunFor(0.5);
    // Makes sure there is a seat to give back; without it the check after the exit could pass for
    // a customer that never reserved one.
    ASSERT_TRUE(cafe.seats().ReservedComputer[0]);
    IntoTheExitVolume(cafe, *c);
    cafe.world.RunFrames(2);
    EXPECT_FALSE(c);
    EXPECT_FALSE(cafe.seats().ReservedComputer[0]);
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 0);
    // The cafe goes on as before: the next customer takes the same seat.
    Ref<CustomerNavmesh> next(cafe.LetIn());
    cafe.world.RunFrames(1);
    EXPECT_EQ(next->computerTransform.get(), cafe.seats().PcPos[0].get());
}

TEST(CustomerExit, TheSeatOfACustomerLeavingEarlyGoesToTheWaitingCustomer) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> seated(cafe.LetIn());
    // A customer picks its place in its first frame, not in LetIn. This frame lets the first one
    // reserve the only seat, so the second has to wait.
    cafe.world.RunFrames(1);
    Ref<CustomerNavmesh> waiting(cafe.LetIn());
    cafe.world.RunFor(0.5);
    ASSERT_TRUE(waiting->isWaiting);
    IntoTheExitVolume(cafe, *seated);
    cafe.world.RunFrames(2);
    EXPECT_FALSE(seated);
    EXPECT_TRUE(cafe.seats().ReservedComputer[0]) << "reserved again at once, for the waiting customer";
    EXPECT_FALSE(waiting->isWaiting);
    EXPECT_FALSE(cafe.arrivals().WaitingCustomer);
    EXPECT_EQ(waiting->computerTransform.get(), cafe.seats().PcPos[0].get());
    // Two were let in and one left, 2 - 1 = 1. Moving from the waiting spot to the seat adds
    // nothing to the count.
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 1);
}

TEST(CustomerExit, ACustomerOnItsWayToTheDeskGivesBackItsPaySlotAndItsCount) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> c(cafe.LetIn());
    ASSERT_TRUE(cafe.RunUntil([&] { return c->customerCashierTable; }, 20));
    c->HelperStartTimer();
    // cashCollect turns true at the play's end, while the walk to the desk still lies ahead, so
    // the customer is caught between seat and desk with its slot claimed.
    ASSERT_TRUE(cafe.RunUntil([&] { return c->cashCollect; }, 10));
    ASSERT_TRUE(cafe.arrivals().PaySlot(0)->isPositionOccupied);
    IntoTheExitVolume(cafe, *c);
    cafe.world.RunFrames(2);
    EXPECT_FALSE(c);
    EXPECT_FALSE(cafe.arrivals().PaySlot(0)->isPositionOccupied);
    EXPECT_FALSE(cafe.game().cashCollectCustomers[0]);
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 0);
    EXPECT_EQ(cafe.seats().ReservedComputer, std::vector<bool>{false}) << "its seat was freed at its play's end";
}

TEST(CustomerExit, TheWaitingCustomerLeavingEarlyLetsArrivalsGoOn) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> seated(cafe.LetIn());
    cafe.world.RunFrames(1);
    Ref<CustomerNavmesh> waiting(cafe.LetIn());
    cafe.world.RunFor(0.5);
    IntoTheExitVolume(cafe, *waiting);
    cafe.world.RunFrames(2);
    EXPECT_FALSE(waiting);
    EXPECT_FALSE(cafe.arrivals().WaitingCustomer);
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 1);
    // An attempt is refused while someone waits, so a customer coming back shows that the waiting
    // place was really cleared.
    EXPECT_NE(cafe.LetIn(), nullptr) << "the next attempt lets a customer in";
}
