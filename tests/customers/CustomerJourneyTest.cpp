// One customer's road through the real cafe: in through the door, to the
// lowest free seat, a play time, the desk, and out through the exit.
#include <gtest/gtest.h>

#include "CustomerCafe.h"
#include "customers/Computer.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"

using namespace lc;
using test::CustomerCafe;
using test::Served;

TEST(CustomerJourney, WalksInSitsPlaysPaysAndLeaves) {
    CustomerCafe cafe(Served({{keys::Score, 100}}));
    Ref<CustomerNavmesh> c = cafe.LetInAndSeat();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->computerTransform.get(), cafe.seats().PcPos[0].get());
    EXPECT_TRUE(cafe.seats().ReservedComputer[0]);
    cafe.world.RunFor(0.7);
    EXPECT_TRUE(c->gameObject().GetChild(5)->activeSelf()) << "start prompt shown once seated";

    c->HelperStartTimer();
    ASSERT_TRUE(cafe.RunUntil([&] { return c->cashCollect; }, 10));
    EXPECT_FALSE(cafe.seats().ReservedComputer[0]);
    EXPECT_TRUE(c->gameObject().GetChild(2)->activeSelf()) << "cash bundle shown";
    EXPECT_EQ(c->CashWaitingId, 0);
    ASSERT_TRUE(cafe.RunUntil([&] { return c->ReachCashTable; }, 20)) << "never reached the desk";

    const int unpaid = cafe.arrivals().CustomerQueForCash;
    cafe.TakeCash(*c);
    EXPECT_EQ(cafe.Pref(keys::Score), 270);
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, unpaid - 1);
    EXPECT_TRUE(cafe.RunUntil([&] { return !c; }, 20)) << "never left through the exit";
    EXPECT_EQ(cafe.Errors(), "");
}
