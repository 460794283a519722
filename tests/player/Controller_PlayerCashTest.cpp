// Cash into score: collecting the desk's cash pile with its count-up, and
// serving the customers at the pay slots.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "player/EconomyCafe.h"

using namespace lc;
using namespace lc::test;
using namespace lc::keys;

namespace {

// Shows the first `bundles` pile places, worth `worth` in all, as the
// automatic cashier would have stacked them.
void StackPile(EconomyCafe& cafe, int bundles, int worth) {
    for (int i = 0; i < bundles; ++i) cafe.At("Desk/CashPile/Place" + std::to_string(i)).SetActive(true);
    cafe.gm().scoreCounter = worth;
}

int ShownPlaces(EconomyCafe& cafe) {
    int shown = 0;
    for (GameObject* place : cafe.At("Desk/CashPile").children()) shown += place->activeSelf();
    return shown;
}

std::vector<std::string> InfoLines(EconomyCafe& cafe) {
    std::vector<std::string> lines;
    for (const std::string& line : cafe.LogLines())
        if (line.rfind("info: ", 0) == 0) lines.push_back(line);
    return lines;
}

int FramesUntil(EconomyCafe& cafe, int maxFrames, const std::function<bool()>& happened) {
    for (int f = 1; f <= maxFrames; ++f) {
        cafe.world.RunFrames(1);
        if (happened()) return f;
    }
    return -1;
}

}  // namespace

// Three bundles worth 210: the log counts them, a coin flies for each, the
// label counts up, and the score grows by the pile's worth when it ends.
TEST(Controller_PlayerCash, CollectingThePileTurnsEachBundleIntoACoinAndCountsUpTheScore) {
    EconomyCafe cafe({{Score, 100}});
    StackPile(cafe, 3, 210);
    cafe.PutPlayerAt("Desk/CashCollectZone");
    const int firstCoin = FramesUntil(cafe, 30, [&] { return cafe.Children("Interface/Coins") > 0; });
    // The contact begins in the first physics step and the first coin
    // leaves 0.02 s later.
    EXPECT_GE(firstCoin, 2);
    EXPECT_LE(firstCoin, 3);
    EXPECT_EQ(cafe.Plays("CoinToCounter"), 1);
    EXPECT_EQ(ShownPlaces(cafe), 2) << "the top place first";
    EXPECT_FALSE(cafe.Shown("Desk/CashPile/Place2"));
    cafe.world.RunFor(0.1);
    EXPECT_EQ(ShownPlaces(cafe), 0);
    EXPECT_EQ(cafe.Children("Interface/Coins"), 3u);
    EXPECT_EQ(cafe.gm().scoreCounter, 0);
    EXPECT_TRUE(cafe.player().AddScore) << "counting up";
    EXPECT_EQ(cafe.Saved(Score), 100) << "saved when the count-up ends";
    cafe.world.RunFor(0.15);  // 0.03 × 3 + 0.06
    EXPECT_FALSE(cafe.player().AddScore);
    EXPECT_EQ(cafe.Saved(Score), 310);
    EXPECT_EQ(cafe.Label("Interface/Score"), "310");
    EXPECT_EQ(InfoLines(cafe), (std::vector<std::string>{"info: 1", "info: 2", "info: 3"}));
    cafe.world.RunFor(0.6);
    EXPECT_EQ(cafe.Children("Interface/Coins"), 0u) << "the coins reached the counter";
}

// Mended: an empty pile saves nothing (as written it saved the score read
// when the count-up began, undoing whatever came in meanwhile).
TEST(Controller_PlayerCash, CollectingAnEmptyPileWritesNothing) {
    EconomyCafe cafe({{Score, 100}});
    cafe.PutPlayerAt("Desk/CashCollectZone");
    cafe.world.RunFor(0.5);
    EXPECT_EQ(cafe.Plays("CoinToCounter"), 0);
    EXPECT_EQ(cafe.Children("Interface/Coins"), 0u);
    EXPECT_EQ(cafe.store->WritesOf(Score), 0);
    EXPECT_EQ(cafe.Saved(Score), 100);
    EXPECT_FALSE(cafe.player().AddScore);
}

// Mended: the pile's worth joins the score as it stands when the count-up
// ends. As written the count-up saved the score it read at its start plus
// the pile, so whatever changed the score meanwhile was lost or undone.
TEST(Controller_PlayerCash, WhatChangesTheScoreDuringTheCountUpIsKept) {
    struct Case {
        const char* name;
        int change;  // added to the saved score during the count-up
    } cases[] = {{"a customer's payment", 170}, {"a pad step", -10}, {"a staff purchase", -100}};
    for (const Case& c : cases) {
        EconomyCafe cafe({{Score, 500}});
        StackPile(cafe, 3, 210);
        cafe.PutPlayerAt("Desk/CashCollectZone");
        cafe.world.RunFor(0.15);
        ASSERT_TRUE(cafe.player().AddScore) << c.name;
        Prefs::SetInt(Score, cafe.Saved(Score) + c.change);
        cafe.world.RunFrames(1);
        EXPECT_GE(std::stoi(cafe.Label("Interface/Score")), 500 + c.change) << c.name << ": the label shows it too";
        cafe.world.RunFor(0.3);
        EXPECT_FALSE(cafe.player().AddScore) << c.name;
        EXPECT_EQ(cafe.Saved(Score), 500 + c.change + 210) << c.name;
        EXPECT_EQ(cafe.Label("Interface/Score"), std::to_string(500 + c.change + 210)) << c.name;
    }
}

// Mended: a second collection during the first one's count-up (a quick step
// out of the zone and back) adds its own pile; neither is lost.
TEST(Controller_PlayerCash, ASecondCollectionDuringTheCountUpAddsItsOwnPile) {
    EconomyCafe cafe({{Score, 500}});
    StackPile(cafe, 3, 210);
    cafe.PutPlayerAt("Desk/CashCollectZone");
    cafe.world.RunFor(0.15);
    ASSERT_TRUE(cafe.player().AddScore);
    StackPile(cafe, 1, 90);  // the cashier stacks another bundle
    cafe.PutPlayerAway();
    cafe.world.RunFrames(2);
    cafe.PutPlayerAt("Desk/CashCollectZone");
    cafe.world.RunFor(0.5);
    EXPECT_FALSE(cafe.player().AddScore);
    EXPECT_EQ(cafe.Saved(Score), 500 + 210 + 90);
    EXPECT_EQ(cafe.Label("Interface/Score"), "800");
}

// Customers on slots 0 and 2: the first is served 0.25 s after the pass
// begins, the second 0.25 s after the 0.5 s pause that follows; each one's
// bundle jumps to the money point and a coin flies when it lands; each pays
// as it leaves.
TEST(Controller_PlayerCash, TheDeskServesTheSlotsInOrderWithTheirPauses) {
    EconomyCafe cafe({{Score, 100}, {CashierDirection, 1}});
    CustomerNavmesh& first = cafe.CustomerOnSlot(0, 3);
    CustomerNavmesh& second = cafe.CustomerOnSlot(2, 3);
    cafe.PutPlayerAt("Desk/ServiceZone");
    const int passBegins = FramesUntil(cafe, 200, [&] { return cafe.player().AvailableForCash; });
    ASSERT_GT(passBegins, 0);
    const int firstServed = FramesUntil(cafe, 200, [&] { return !cafe.PaySlot(0).isPositionOccupied; });
    EXPECT_EQ(firstServed, 15) << "0.25 s";
    EXPECT_EQ(cafe.Plays("CoinCollect"), 1);
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 1);
    EXPECT_FALSE(cafe.gm().cashCollectCustomers[0]);
    EXPECT_EQ(first.computerTransform.get(), &cafe.At("Exit")) << "sent out";
    EXPECT_EQ(cafe.Saved(Score), 270) << "paid 170 on its way out";
    EXPECT_EQ(cafe.At("Customers").GetChild(0)->childCount(), 2u) << "its bundle was taken";
    const int secondServed = FramesUntil(cafe, 200, [&] { return !cafe.PaySlot(2).isPositionOccupied; });
    EXPECT_EQ(secondServed, 30 + 15) << "0.5 s pause, 0.25 s wait";
    EXPECT_EQ(second.computerTransform.get(), &cafe.At("Exit"));
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 0);
    EXPECT_EQ(cafe.Saved(Score), 440);
    cafe.world.RunFor(0.5);
    EXPECT_EQ(cafe.Plays("CoinToCounter"), 2) << "a coin for each landed bundle";
}

// A customer still walking to its slot is passed over and served in a later
// pass; a slot emptied during the wait is passed over.
TEST(Controller_PlayerCash, ACustomerNotYetAtTheDeskIsTakenInALaterPass) {
    EconomyCafe cafe({{Score, 100}, {CashierDirection, 1}});
    CustomerNavmesh& walking = cafe.CustomerOnSlot(1, 3, false);
    cafe.PutPlayerAt("Desk/ServiceZone");
    cafe.world.RunFor(2.5);
    EXPECT_TRUE(cafe.PaySlot(1).isPositionOccupied);
    walking.ReachCashTable = true;
    cafe.world.RunFor(0.6);
    EXPECT_FALSE(cafe.PaySlot(1).isPositionOccupied);
    EXPECT_EQ(cafe.Saved(Score), 270);
}

// The player leaving between a slot's wait and its check: nothing is taken,
// and the service ends.
TEST(Controller_PlayerCash, LeavingTheDeskMidPassTakesNothingMore) {
    EconomyCafe cafe({{Score, 100}, {CashierDirection, 1}});
    cafe.PutPlayerAt("Desk/ServiceZone");
    ASSERT_GT(FramesUntil(cafe, 200, [&] { return cafe.player().AvailableForCash; }), 0);
    cafe.CustomerOnSlot(0, 3);
    cafe.world.RunFor(0.3);  // the next pass has found the customer and waits
    cafe.PutPlayerAway();
    cafe.world.RunFor(1.0);
    EXPECT_TRUE(cafe.PaySlot(0).isPositionOccupied);
    EXPECT_EQ(cafe.Saved(Score), 100);
}
