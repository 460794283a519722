// What the player's zones do: the desk and its turn, the upgrade area and
// panel, the pads' contact steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "player/EconomyCafe.h"

using namespace lc;
using namespace lc::test;
using namespace lc::keys;

namespace {

constexpr const char* kDeskServiceLine = "uuuuuuuuuuuuuuuu....";

long ServiceLines(EconomyCafe& cafe) {
    const auto& lines = cafe.LogLines();
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find(kDeskServiceLine) != std::string::npos; });
}

}  // namespace

// The desk: a pulse and a sound, the player turns to the desk, and 1.5 s
// later serves the customers unless an automatic cashier does it.
TEST(Controller_PlayerContacts, TheDeskTurnsThePlayerAndStartsTheServiceWithoutAnAutomaticCashier) {
    struct Case {
        const char* name;
        int autoCashier;
        bool serves;
    } cases[] = {{"no automatic cashier", 0, true}, {"automatic cashier bought", 1, false}};
    for (const Case& c : cases) {
        EconomyCafe cafe({{AutoCashier, c.autoCashier}, {CashierDirection, 1}});
        cafe.PutPlayerAt("Desk/ServiceZone");
        cafe.world.RunFor(0.1);
        EXPECT_TRUE(cafe.player().isManager) << c.name;
        EXPECT_EQ(cafe.Pulses(), 1u) << c.name;
        EXPECT_EQ(cafe.Plays("DeskAndUpgrade"), 1) << c.name;
        EXPECT_FALSE(cafe.player().AvailableForCash) << c.name;
        cafe.world.RunFor(1.5);
        const Vec3 facing = QuatToEuler(cafe.At("Player").transform.localRotation());
        EXPECT_NEAR(facing.y, 90.0f, 0.01f) << c.name;
        EXPECT_EQ(cafe.player().AvailableForCash, c.serves) << c.name;
        EXPECT_EQ(ServiceLines(cafe) > 0, c.serves) << c.name;
        EXPECT_FALSE(cafe.player().isMovement) << c.name << ": the desk does not freeze the player";
    }
}

// The first entry hides the tutorial's direction arrow for good; a later
// one leaves it alone.
TEST(Controller_PlayerContacts, OnlyTheFirstDeskEntryHidesTheDirectionArrow) {
    {
        EconomyCafe cafe;
        cafe.At("Player/DirectionArrow").SetActive(true);
        cafe.PutPlayerAt("Desk/ServiceZone");
        cafe.world.RunFor(0.1);
        EXPECT_EQ(cafe.Saved(CashierDirection), 1);
        EXPECT_FALSE(cafe.Shown("Player/DirectionArrow"));
    }
    EconomyCafe cafe({{CashierDirection, 1}});
    // Once the desk has been found the start-up hides the arrow; shown again
    // here, a later entry must leave it as it is.
    cafe.At("Player/DirectionArrow").SetActive(true);
    cafe.PutPlayerAt("Desk/ServiceZone");
    cafe.world.RunFor(0.1);
    EXPECT_TRUE(cafe.Shown("Player/DirectionArrow"));
    EXPECT_EQ(cafe.store->WritesOf(CashierDirection), 0);
}

// Mended: a player who walks away during the 1.5 s turn is not serving; as
// written the turn's end started the service anyway, and it lasted until
// the next time the player left the desk.
TEST(Controller_PlayerContacts, LeavingTheDeskDuringTheTurnStartsNoService) {
    EconomyCafe cafe({{CashierDirection, 1}});
    cafe.PutPlayerAt("Desk/ServiceZone");
    cafe.world.RunFor(0.5);
    cafe.PutPlayerAway();
    cafe.world.RunFor(2.0);
    EXPECT_FALSE(cafe.player().isManager);
    EXPECT_FALSE(cafe.player().AvailableForCash);
    EXPECT_EQ(ServiceLines(cafe), 0);
}

// Leaving through the desk's exit zone ends the service too, even for a
// player who never stood in the service zone.
TEST(Controller_PlayerContacts, TheExitZoneEndsTheServiceWhereverThePlayerCameFrom) {
    EconomyCafe cafe({{CashierDirection, 1}});
    cafe.player().isManager = true;
    cafe.player().AvailableForCash = true;
    cafe.PutPlayerAt("Desk/ServiceExit");
    cafe.world.RunFor(0.1);
    EXPECT_TRUE(cafe.player().AvailableForCash) << "entering it does nothing";
    cafe.PutPlayerAway();
    cafe.world.RunFor(0.1);
    EXPECT_FALSE(cafe.player().isManager);
    EXPECT_FALSE(cafe.player().AvailableForCash);
}

// A second entry while the player still counts as at the desk does nothing.
TEST(Controller_PlayerContacts, EnteringTheDeskAgainWhileAtItDoesNothing) {
    EconomyCafe cafe({{CashierDirection, 1}});
    cafe.player().isManager = true;
    cafe.PutPlayerAt("Desk/ServiceZone");
    cafe.world.RunFor(2.0);
    EXPECT_EQ(cafe.Pulses(), 0u);
    EXPECT_EQ(cafe.Plays("DeskAndUpgrade"), 0);
    EXPECT_FALSE(cafe.player().AvailableForCash);
}

// The upgrade area stops the player and opens the panel half a second later,
// while the walking blend's tweens keep running; a second contact while the
// panel is open does nothing; closing it frees the player.
TEST(Controller_PlayerContacts, TheUpgradeAreaFreezesThePlayerAndOpensThePanel) {
    EconomyCafe cafe({{CashierTutorial, 2}});
    ASSERT_TRUE(cafe.Shown("UpgradeArea"));
    cafe.player().MovementVector = Vec3(1, 0, 0);  // walking in
    cafe.PutPlayerAt("UpgradeArea");
    cafe.world.RunFor(0.1);
    EXPECT_TRUE(cafe.player().isMovement);
    EXPECT_TRUE(cafe.player().upgradePanelOpen);
    EXPECT_EQ(glm::length(cafe.player().MovementVector), 0.0f);
    EXPECT_EQ(cafe.Pulses(), 1u);
    EXPECT_FALSE(cafe.Shown("Interface/UpgradePanel"));
    cafe.world.RunFor(0.5);
    EXPECT_TRUE(cafe.Shown("Interface/UpgradePanel"));

    // Out and back in while the panel is open.
    cafe.PutPlayerAway();
    cafe.world.RunFor(0.1);
    cafe.PutPlayerAt("UpgradeArea");
    cafe.world.RunFor(0.1);
    EXPECT_EQ(cafe.Pulses(), 1u);

    cafe.gm().CloseUpgradePanel();
    EXPECT_FALSE(cafe.player().isMovement);
    EXPECT_FALSE(cafe.player().upgradePanelOpen);
    EXPECT_FALSE(cafe.Shown("Interface/UpgradePanel"));
}

// On a pad with nothing to pay with: no sound, no price loaded, and a drain
// already under way stays as it was.
TEST(Controller_PlayerContacts, APadWithAScoreOfZeroDoesNothing) {
    EconomyCafe cafe({{Score, 0}});
    cafe.OfferPad("Pads/ComputerPad0");
    cafe.PutPlayerAt("Pads/ComputerPad0");
    cafe.world.RunFor(1.5);
    EXPECT_EQ(cafe.Plays("PadTick"), 0);
    EXPECT_EQ(cafe.store->WritesOf(ComputerBuyPrice), 0);
    EXPECT_FALSE(cafe.player().buyPC);
}

// Every physics step of a paying contact restarts the pad's tick, and the
// pad chosen is the one at the saved count, whichever the player touches.
TEST(Controller_PlayerContacts, EveryStepOnAPadRestartsItsTickAndLoadsThePadOnOffer) {
    EconomyCafe cafe({{Score, 50}, {ComputerCount, 1}});
    cafe.OfferPad("Pads/ComputerPad0");  // an old pad, still up
    cafe.PutPlayerAt("Pads/ComputerPad0");
    const auto steps = cafe.world.clock().fixedStepCount;
    cafe.world.RunFor(0.5);
    const auto contactSteps = cafe.world.clock().fixedStepCount - steps;
    EXPECT_GE(cafe.Plays("PadTick"), static_cast<int>(contactSteps) - 2);
    EXPECT_EQ(cafe.Saved(ComputerBuyPrice), 200) << "the price of pad 1, the one on offer";
}

// Every pad of a row bought: touching a pad of that row does nothing.
TEST(Controller_PlayerContacts, APadOfARowAllBoughtDoesNothing) {
    EconomyCafe cafe({{Score, 1000}, {ComputerCount, 4}, {LandCount, 2}, {LandPlusTutorial, 1}});
    cafe.OfferPad("Pads/LandPad1", 0.4f);
    cafe.PutPlayerAt("Pads/LandPad1");
    cafe.world.RunFor(3.0);
    EXPECT_EQ(cafe.Plays("PadTick"), 0);
    EXPECT_EQ(cafe.Saved(LandBuyPrice), 0);
    EXPECT_EQ(cafe.Saved(Score), 1000);
}
