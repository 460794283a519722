// Taking a customer's cash at the desk: one rule for the player, the
// automatic cashier and the cashier just bought.
#include <gtest/gtest.h>

#include "platform/routine/Routine.h"
#include "player/EconomyCafe.h"
#include "staff/HelperManager.h"

using namespace lc;
using namespace lc::test;
using namespace lc::keys;

// The automatic cashier frees the slot as it takes the cash; a customer who
// claims the slot while that cash is still in the air keeps its claim.
TEST(DeskService, TheCashiersServiceLeavesTheNextClaimantOfTheSlotAlone) {
    EconomyCafe cafe({{AutoCashier, 1}});
    CustomerNavmesh& first = cafe.CustomerOnSlot(0, 3);
    StartRoutine(first.AutoCashier());
    cafe.world.RunFor(0.55);
    ASSERT_FALSE(cafe.PaySlot(0).isPositionOccupied) << "served: the slot is free";
    CustomerNavmesh& next = cafe.CustomerOnSlot(0, 5);
    cafe.world.RunFor(1.0);
    EXPECT_EQ(cafe.gm().cashCollectCustomers[0].get(), &next.gameObject());
    EXPECT_EQ(cafe.gm().scoreCounter, 30) << "only the first customer has paid";
}

// The player serves at the desk when the cashier is bought: from then on
// only the cashier serves, and nobody's cash is taken twice.
TEST(DeskService, OnceTheCashierIsBoughtThePlayerNoLongerServes) {
    EconomyCafe cafe({{Score, 1000}});
    cafe.PutPlayerAt("Desk/ServiceZone");
    cafe.world.RunFor(1.7);
    ASSERT_TRUE(cafe.player().AvailableForCash);
    CustomerNavmesh& waiting = cafe.CustomerOnSlot(0, 3, false);
    cafe.At("Staff").GetComponent<HelperManager>()->BuyCashier(1000);
    EXPECT_EQ(cafe.gm().scoreCounter, 30);
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 0);

    CustomerNavmesh& later = cafe.CustomerOnSlot(1, 5);
    const std::size_t children = later.gameObject().childCount();
    cafe.world.RunFor(1.5);
    EXPECT_EQ(cafe.gm().cashCollectCustomers[1].get(), &later.gameObject()) << "left for the cashier";
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 1);
    EXPECT_EQ(later.gameObject().childCount(), children) << "its cash is still on it";
    EXPECT_FALSE(waiting.ServeAtDesk(DeskServer::Cashier)) << "served once already";
    EXPECT_EQ(cafe.gm().scoreCounter, 30);
}
