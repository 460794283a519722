// The upgrade panel's staff purchases, bought at the staff with the cards'
// looks they leave.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/nav/NavMeshAgent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/EconomyCafe.h"
#include "staff/HelperManager.h"

using namespace lc;
using namespace lc::test;
using namespace lc::keys;

namespace {

constexpr const char* kCashierCard = "Interface/UpgradePanel/StaffPage/CashierFrame/Card";
constexpr const char* kHelperCard = "Interface/UpgradePanel/StaffPage/HelperFrame/Card";
constexpr const char* kSpeedCard = "Interface/UpgradePanel/UpgradePage/SpeedFrame/Card";

enum class Look { Buyable, Locked, SoldOut };

// How a card looks, read off its frame colour, button and markers.
Look LookOf(EconomyCafe& cafe, const std::string& card) {
    GameObject& buy = *cafe.At(card).GetChild(2);
    const bool taps = buy.GetComponent<Button>()->interactable;
    const bool soldOut = buy.GetChild(3)->activeSelf();
    EXPECT_EQ(buy.GetComponent<Image>()->sprite.name, taps ? "buy" : "unbuy") << card;
    EXPECT_EQ(buy.GetChild(0)->activeSelf(), !soldOut) << card;
    if (taps) return Look::Buyable;
    return soldOut ? Look::SoldOut : Look::Locked;
}

HelperManager& Staff(EconomyCafe& cafe) { return *cafe.At("Staff").GetComponent<HelperManager>(); }

float WalkingSpeed(EconomyCafe& cafe, int helper) {
    return cafe.At("Staff/Helper" + std::to_string(helper)).GetComponent<NavMeshAgent>()->speed;
}

}  // namespace

// Each purchase at one below its price does nothing at all, not even its
// sound; at its price it buys and leaves a score of 0.
TEST(StaffPurchases, EachPurchaseIsRefusedOneBelowItsPriceAndBuysAtIt) {
    struct Case {
        const char* name;
        SavedKeys saved;
        int price;
        std::function<void(HelperManager&)> buy;
        std::string_view boughtKey;
        int bought;
    };
    const Case cases[] = {
        {"cashier", {}, 1000, [](HelperManager& staff) { staff.BuyCashier(1000); }, AutoCashier, 1},
        {"first helper", {}, 600, [](HelperManager& staff) { staff.BuyHelper(600); }, HelperCount, 1},
        {"first speed level", {{AutoHelper, 1}, {HelperCount, 1}}, 500,
         [](HelperManager& staff) { staff.BuyAssistanceSpeed(500); }, HelperSpeed, 2},
        {"second speed level, whatever the button passes", {{AutoHelper, 1}, {HelperCount, 1}, {HelperSpeed, 2}},
         800, [](HelperManager& staff) { staff.BuyAssistanceSpeed(500); }, HelperSpeed, 3},
        {"third speed level", {{AutoHelper, 1}, {HelperCount, 1}, {HelperSpeed, 3}}, 1000,
         [](HelperManager& staff) { staff.BuyAssistanceSpeed(500); }, HelperSpeed, 4},
    };
    for (const Case& c : cases) {
        EconomyCafe cafe(c.saved);
        const int before = cafe.Saved(c.boughtKey);
        Prefs::SetInt(Score, c.price - 1);
        cafe.store->writes.clear();
        c.buy(Staff(cafe));
        EXPECT_EQ(cafe.Plays("Upgrade"), 0) << c.name;
        EXPECT_TRUE(cafe.store->writes.empty()) << c.name;
        EXPECT_EQ(cafe.Saved(c.boughtKey), before) << c.name;

        Prefs::SetInt(Score, c.price);
        c.buy(Staff(cafe));
        EXPECT_EQ(cafe.Plays("Upgrade"), 1) << c.name;
        EXPECT_EQ(cafe.Saved(Score), 0) << c.name;
        EXPECT_EQ(cafe.Label("Interface/Score"), "0") << c.name;
        EXPECT_EQ(cafe.Saved(c.boughtKey), c.bought) << c.name;
    }
}

// The cashier: its figure appears and its card sells out; with nobody at
// the desk that is all.
TEST(StaffPurchases, TheCashierAppearsAndItsCardSellsOut) {
    EconomyCafe cafe({{Score, 1500}});
    ASSERT_EQ(LookOf(cafe, kCashierCard), Look::Buyable);
    Staff(cafe).BuyCashier(1000);
    EXPECT_TRUE(cafe.Shown("Desk/Cashier"));
    EXPECT_EQ(LookOf(cafe, kCashierCard), Look::SoldOut);
    EXPECT_EQ(cafe.gm().scoreCounter, 0);
    EXPECT_EQ(cafe.Saved(Score), 500);
}

// Customers on slots 0 and 2 (one still walking there) when the cashier is
// bought: their money goes onto pile places 0 and 1, they leave without
// paying the score, and their slots are free.
TEST(StaffPurchases, TheCashierServesTheCustomersAlreadySentToTheDesk) {
    EconomyCafe cafe({{Score, 1000}});
    CustomerNavmesh& first = cafe.CustomerOnSlot(0, 3);
    CustomerNavmesh& second = cafe.CustomerOnSlot(2, 7, false);
    Staff(cafe).BuyCashier(1000);
    EXPECT_TRUE(cafe.Shown("Desk/CashPile/Place0"));
    EXPECT_TRUE(cafe.Shown("Desk/CashPile/Place1"));
    EXPECT_FALSE(cafe.Shown("Desk/CashPile/Place2"));
    EXPECT_EQ(cafe.gm().scoreCounter, 30 + 70);
    EXPECT_EQ(cafe.Plays("CoinCollect"), 2);
    EXPECT_EQ(cafe.Saved(Score), 0) << "the customers pay nothing themselves";
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 0);
    for (int slot : {0, 2}) {
        EXPECT_FALSE(cafe.PaySlot(slot).isPositionOccupied) << slot;
        EXPECT_FALSE(cafe.gm().cashCollectCustomers[static_cast<std::size_t>(slot)]) << slot;
    }
    EXPECT_EQ(first.computerTransform.get(), &cafe.At("Exit"));
    EXPECT_EQ(second.computerTransform.get(), &cafe.At("Exit"));
    EXPECT_EQ(cafe.Children("FlyingCash"), 2u) << "the bundles jump onto the pile";
    cafe.world.RunFor(0.6);
    EXPECT_EQ(cafe.Children("FlyingCash"), 0u);
    EXPECT_EQ(cafe.Saved(Score), 0);
}

// More customers than empty pile places: the later ones go on the last
// place, and all their worth is counted.
TEST(StaffPurchases, AFullPileKeepsTheLastPlaceAndCountsEveryPayment) {
    EconomyCafe cafe({{Score, 1000}});
    cafe.At("Desk/CashPile/Place0").SetActive(true);
    cafe.At("Desk/CashPile/Place1").SetActive(true);
    cafe.gm().scoreCounter = 60;
    for (int slot : {0, 1, 2}) cafe.CustomerOnSlot(slot, 5);
    Staff(cafe).BuyCashier(1000);
    EXPECT_TRUE(cafe.Shown("Desk/CashPile/Place2"));
    EXPECT_EQ(cafe.gm().scoreCounter, 60 + 3 * 50);
    EXPECT_EQ(cafe.Plays("CoinCollect"), 1) << "only the bundle that found an empty place sounds";
}

// Helpers one by one: each goes to work, the count label counts, the first
// unlocks the speed card, the third sells the card out.
TEST(StaffPurchases, HelpersGoToWorkOneByOneAndTheThirdSellsTheCardOut) {
    EconomyCafe cafe({{Score, 3000}});
    ASSERT_EQ(LookOf(cafe, kSpeedCard), Look::Locked);
    Staff(cafe).BuyHelper(600);
    EXPECT_EQ(cafe.Saved(AutoHelper), 1);
    EXPECT_TRUE(cafe.Shown("Staff/Helper0"));
    EXPECT_FALSE(cafe.Shown("Staff/Helper1"));
    EXPECT_EQ(cafe.Label(std::string(kHelperCard) + "/Count/Label"), "1");
    EXPECT_EQ(LookOf(cafe, kSpeedCard), Look::Buyable);
    Staff(cafe).BuyHelper(600);
    EXPECT_EQ(LookOf(cafe, kHelperCard), Look::Buyable);
    Staff(cafe).BuyHelper(600);
    EXPECT_TRUE(cafe.Shown("Staff/Helper2"));
    EXPECT_EQ(cafe.Saved(HelperCount), 3);
    EXPECT_EQ(cafe.Saved(Score), 1200);
    EXPECT_EQ(LookOf(cafe, kHelperCard), Look::SoldOut);
    EXPECT_FALSE(cafe.Shown(std::string(kHelperCard) + "/Count/Label"));
    EXPECT_TRUE(cafe.Shown(std::string(kHelperCard) + "/Count/Full"));
}

TEST(StaffPurchases, AHelperBoughtAtTheTopSpeedLevelLeavesTheSpeedCardSoldOut) {
    EconomyCafe cafe({{Score, 600}, {AutoHelper, 1}, {HelperCount, 1}, {HelperSpeed, 4}});
    ASSERT_EQ(LookOf(cafe, kSpeedCard), Look::SoldOut);
    Staff(cafe).BuyHelper(600);
    EXPECT_EQ(LookOf(cafe, kSpeedCard), Look::SoldOut);
}

// The speed ladder from level 0: the button's price, then 800, then 1000;
// every helper (at work or not) walks faster, and the card's labels follow.
TEST(StaffPurchases, TheSpeedLadderClimbsThreeLevels) {
    EconomyCafe cafe({{Score, 2300}, {AutoHelper, 1}, {HelperCount, 1}});
    struct Step {
        int score, level;
        float speed;
        const char* levelText;
        const char* nextPrice;
        Look look;
    } steps[] = {{1800, 2, 1.5f, "1X", "800", Look::Buyable},
                 {1000, 3, 2.0f, "2X", "1000", Look::Buyable},
                 {0, 4, 2.5f, nullptr, "1000", Look::SoldOut}};
    const std::string card = kSpeedCard;
    for (const Step& s : steps) {
        Staff(cafe).BuyAssistanceSpeed(500);
        EXPECT_EQ(cafe.Saved(Score), s.score) << s.level;
        EXPECT_EQ(cafe.Saved(HelperSpeed), s.level);
        for (int h = 0; h < 3; ++h) EXPECT_FLOAT_EQ(WalkingSpeed(cafe, h), s.speed) << s.level << " helper " << h;
        const auto* level = cafe.At(card + "/Level").GetComponent<TextLabel>();
        if (s.levelText)
            EXPECT_EQ(level->text, s.levelText);
        else
            EXPECT_FALSE(level->enabled()) << "switched off at the top";
        EXPECT_EQ(cafe.Label(card + "/NextPrice"), s.nextPrice);
        EXPECT_EQ(cafe.Shown(card + "/TopSpeed"), s.level == 4);
        EXPECT_EQ(LookOf(cafe, card), s.look);
    }
}

// A stored level of 1 (restored, never bought): the button's price buys
// level 2 and leaves the card, its labels and the walking speed alone.
TEST(StaffPurchases, ASpeedPurchaseFromTheRestoredLevelOneOnlyMovesTheLevel) {
    EconomyCafe cafe({{Score, 500}, {AutoHelper, 1}, {HelperCount, 1}, {HelperSpeed, 1}});
    const std::string card = kSpeedCard;
    ASSERT_EQ(cafe.Label(card + "/NextPrice"), "500");
    Staff(cafe).BuyAssistanceSpeed(500);
    EXPECT_EQ(cafe.Saved(Score), 0);
    EXPECT_EQ(cafe.Saved(HelperSpeed), 2);
    EXPECT_FLOAT_EQ(WalkingSpeed(cafe, 0), 1.0f);
    EXPECT_EQ(cafe.Label(card + "/Level"), "0");
    EXPECT_EQ(cafe.Label(card + "/NextPrice"), "500");
}

// Mended: after a restart with a helper bought and no speed level, the
// speed card is for sale; as written it kept the scene's locked look, and
// with all three helpers bought nothing could ever unlock it.
TEST(StaffPurchases, TheSpeedCardIsForSaleAfterARestartWithHelpersAndNoSpeedLevel) {
    EconomyCafe cafe({{Score, 500}, {AutoHelper, 1}, {HelperCount, 3}});
    EXPECT_EQ(LookOf(cafe, kSpeedCard), Look::Buyable);
    Staff(cafe).BuyAssistanceSpeed(500);
    EXPECT_EQ(cafe.Saved(HelperSpeed), 2);
}
