// Buying on pads: the wait, the drain of 10 a frame, the completed purchases
// and the prompts they raise.
#include <gtest/gtest.h>

#include <vector>

#include "customers/Computer.h"
#include "customers/ComputerManagement.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "player/EconomyCafe.h"
#include "presentation/Camera_Follow.h"
#include "state/PlayerFreezes.h"

using namespace lc;
using namespace lc::test;
using namespace lc::keys;

namespace {

constexpr const char* kPad0 = "Pads/ComputerPad0";

// The saved score after each frame, for `frames` frames.
std::vector<int> ScoreEachFrame(EconomyCafe& cafe, int frames) {
    std::vector<int> scores;
    for (int f = 0; f < frames; ++f) {
        cafe.world.RunFrames(1);
        scores.push_back(cafe.Saved(Score));
    }
    return scores;
}

int FirstChange(const std::vector<int>& values, int from) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] != from) return static_cast<int>(i);
    return -1;
}

Vec3 CameraPosition(EconomyCafe& cafe) { return cafe.At("Main Camera").transform.position(); }

}  // namespace

// A 500 pad and a score of 1000: nothing for a second, then 10 a frame with
// a pulse each, and the 50th step buys the computer with 500 left.
TEST(Controller_PlayerPads, AComputerPadWaitsASecondThenTakesTenAFrameUntilItIsPaid) {
    EconomyCafe cafe({{Score, 1000}});
    cafe.OfferPad(kPad0);
    cafe.PutPlayerAt(kPad0);
    const std::vector<int> scores = ScoreEachFrame(cafe, 150);
    const int first = FirstChange(scores, 1000);
    // The contact begins at the first physics step, goes on from the next,
    // and the wait counts from there: a second and a frame or two.
    ASSERT_GE(first, 60);
    EXPECT_LE(first, 63);
    for (int step = 0; step < 50; ++step)
        EXPECT_EQ(scores[static_cast<std::size_t>(first + step)], 1000 - 10 * (step + 1)) << "step " << step + 1;
    EXPECT_EQ(scores.back(), 500);
    EXPECT_EQ(cafe.Saved(ComputerCount), 1);
    EXPECT_EQ(cafe.Saved(ComputerBuyPrice), 0);
    EXPECT_EQ(cafe.store->WritesOf(ComputerBuyPrice), 1 + 50 + 1)
        << "the full price at the first contact, each step, and 0 once bought";
    EXPECT_EQ(cafe.Pulses(), 50u);
    EXPECT_EQ(cafe.Plays("BuyComputer"), 1);
    EXPECT_EQ(cafe.Label("Interface/Score"), "500");
    EXPECT_EQ(cafe.PriceLabel(kPad0), "0");
}

TEST(Controller_PlayerPads, ThePriceLabelCountsDownAndBanknotesFlyWhileThePadDrains) {
    EconomyCafe cafe({{Score, 1000}});
    cafe.OfferPad(kPad0);
    cafe.PutPlayerAt(kPad0);
    cafe.world.RunFor(1.0 + 10 / 60.0);
    const int price = std::stoi(cafe.PriceLabel(kPad0));
    EXPECT_EQ(price, cafe.Saved(ComputerBuyPrice));
    EXPECT_LT(price, 500);
    EXPECT_EQ(cafe.Saved(Score), 1000 - (500 - price));
    cafe.world.RunFor(0.25);
    EXPECT_GE(cafe.Children("FlyingCash"), 1u) << "banknotes on their way to the pad";
}

// The score running out stops the banknotes but not the purchase: a payment
// brings the drain back at once, without a new wait.
TEST(Controller_PlayerPads, AnEmptyScorePausesTheDrainAndAPaymentResumesItAtOnce) {
    EconomyCafe cafe({{Score, 100}});
    cafe.OfferPad(kPad0);
    cafe.PutPlayerAt(kPad0);
    cafe.world.RunFor(2.0);
    EXPECT_EQ(cafe.Saved(Score), 0);
    EXPECT_EQ(cafe.Saved(ComputerBuyPrice), 400);
    EXPECT_EQ(cafe.PriceLabel(kPad0), "400");
    cafe.world.RunFor(0.6);  // the last banknotes land
    EXPECT_EQ(cafe.Children("FlyingCash"), 0u) << "no banknotes while there is nothing to pay with";
    EXPECT_TRUE(cafe.player().buyPC);

    Prefs::SetInt(Score, 50);
    cafe.world.RunFrames(1);
    EXPECT_EQ(cafe.Saved(Score), 40);
    EXPECT_EQ(cafe.Saved(ComputerBuyPrice), 390);
}

// A score short of a whole step: the step takes what the score holds and
// the pad's price goes down by just that.
TEST(Controller_PlayerPads, AScoreOfFivePaysFiveAndNeverGoesBelowZero) {
    EconomyCafe cafe({{Score, 5}});
    cafe.OfferPad(kPad0);
    cafe.PutPlayerAt(kPad0);
    cafe.world.RunFor(3.0);
    EXPECT_EQ(cafe.Saved(Score), 0);
    EXPECT_EQ(cafe.Saved(ComputerBuyPrice), 495);
    EXPECT_EQ(cafe.PriceLabel(kPad0), "495");
    EXPECT_EQ(cafe.Pulses(), 1u);
}

// Leaving keeps what was paid; coming back waits again and goes on from the
// saved remaining price.
TEST(Controller_PlayerPads, LeavingKeepsTheRemainingPriceAndComingBackWaitsAgain) {
    EconomyCafe cafe({{Score, 1000}});
    cafe.OfferPad(kPad0);
    cafe.PutPlayerAt(kPad0);
    cafe.world.RunFor(1.0 + 11 / 60.0);
    cafe.PutPlayerAway();
    cafe.world.RunFor(0.5);
    const int owed = cafe.Saved(ComputerBuyPrice);
    const int score = cafe.Saved(Score);
    ASSERT_GT(owed, 0);
    ASSERT_LT(owed, 500);
    EXPECT_EQ(score, 1000 - (500 - owed));
    EXPECT_EQ(cafe.player().timer, 0.0f);

    cafe.PutPlayerAt(kPad0);
    std::vector<int> scores = ScoreEachFrame(cafe, 120);
    EXPECT_GE(FirstChange(scores, score), 60) << "a new wait";
    EXPECT_EQ(cafe.Saved(ComputerCount), 1);
    EXPECT_EQ(cafe.Saved(Score), 500);
}

// A restart in the middle of a purchase: the label shows what is owed and
// the drain continues from it.
TEST(Controller_PlayerPads, ARestartMidPurchaseShowsAndContinuesTheSavedRemainingPrice) {
    EconomyCafe cafe({{Score, 1000}, {ComputerCount, 1}, {ComputerBuyPrice, 130}});
    EXPECT_EQ(cafe.PriceLabel("Pads/ComputerPad1"), "130");
    cafe.PutPlayerAt("Pads/ComputerPad1");
    cafe.world.RunFor(2.0);
    EXPECT_EQ(cafe.Saved(ComputerCount), 2);
    EXPECT_EQ(cafe.Saved(Score), 870);
}

// Completion: the computer stands at its place and bounces in, gets its seat
// number, the seats grow, the waiting customer takes the new seat, and the
// next pad comes up showing its price.
TEST(Controller_PlayerPads, ABoughtComputerTakesItsPlaceAndSeatsTheWaitingCustomer) {
    EconomyCafe cafe({{Score, 1000}});
    GameObject& waitingObject =
        cafe.world.scene().Instantiate(*cafe.world.scene().FindTemplate("Customer"), &cafe.At("Customers"));
    CustomerNavmesh& waiting = *waitingObject.GetComponent<CustomerNavmesh>();
    waiting.isWaiting = true;
    cafe.arrivals().WaitingCustomer = Ref<CustomerNavmesh>(&waiting);
    cafe.OfferPad(kPad0);
    cafe.PutPlayerAt(kPad0);
    cafe.world.RunFor(2.0);
    ASSERT_EQ(cafe.Saved(ComputerCount), 1);
    cafe.world.RunFor(0.5);  // the bounces end

    GameObject& seats = cafe.At("Seats");
    ASSERT_EQ(seats.childCount(), 2u);
    GameObject& computer = *seats.GetChild(1);
    EXPECT_NEAR(glm::distance(computer.transform.position(), cafe.At("Places/Place0").transform.position()), 0, 1e-4);
    EXPECT_NEAR(computer.transform.localScale().x, 0.9f, 1e-5) << "bounced in";
    EXPECT_EQ(computer.GetComponent<Computer>()->ComId, 2);
    const auto& flags = seats.GetComponent<ComputerManagement>()->ReservedComputer;
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_TRUE(flags[1]) << "the waiting customer's seat";
    EXPECT_FALSE(cafe.arrivals().WaitingCustomer);
    EXPECT_FALSE(waiting.isWaiting);
    EXPECT_EQ(waiting.computerTransform.get(), &cafe.At("SeatSpots/Spot1"));

    EXPECT_FALSE(cafe.Shown(kPad0));
    EXPECT_TRUE(cafe.Shown("Pads/ComputerPad1"));
    EXPECT_NEAR(cafe.At("Pads/ComputerPad1").transform.localScale().x, 0.3f, 1e-5);
    EXPECT_EQ(cafe.PriceLabel("Pads/ComputerPad1"), "200");
}

// The purchase that fills area one hides every computer pad and, the first
// time only, flies the camera to the land pad, which pops in; the player may
// walk meanwhile, and 3 s later the camera flies back.
TEST(Controller_PlayerPads, FillingAreaOneRunsTheLandPadPromptOnceEver) {
    EconomyCafe cafe({{Score, 1000}, {ComputerCount, 1}});
    const Vec3 before = CameraPosition(cafe);
    cafe.PutPlayerAt("Pads/ComputerPad1");
    std::vector<int> scores = ScoreEachFrame(cafe, 90);
    ASSERT_EQ(cafe.Saved(ComputerCount), 2);
    EXPECT_EQ(cafe.Saved(LandPlusTutorial), 1);
    for (const char* pad : {"Pads/ComputerPad0", "Pads/ComputerPad1", "Pads/ComputerPad2", "Pads/ComputerPad3"})
        EXPECT_FALSE(cafe.Shown(pad)) << pad;
    EXPECT_TRUE(Camera_Follow::instance->isTutorialOn);
    EXPECT_FALSE(cafe.player().isMovement) << "this prompt does not stop the player";

    cafe.world.RunFor(1.5);  // the flight and the pop-in
    EXPECT_TRUE(cafe.Shown("Pads/LandPad0"));
    EXPECT_NEAR(cafe.At("Pads/LandPad0").transform.localScale().x, 0.4f, 1e-5);
    EXPECT_EQ(cafe.PriceLabel("Pads/LandPad0"), "1000");
    EXPECT_NEAR(glm::distance(cafe.At("Main Camera").transform.localPosition(), Vec3(-10.54f, 7.18f, -17.63f)), 0, 1e-3);
    EXPECT_TRUE(cafe.Shown("Interface/Text6"));
    EXPECT_TRUE(cafe.Shown("Interface/Pointer"));

    cafe.world.RunFor(4.5);  // 3 s of text, 1 s back
    EXPECT_FALSE(cafe.Shown("Interface/Text6"));
    EXPECT_FALSE(cafe.Shown("Interface/Pointer"));
    EXPECT_NEAR(glm::distance(CameraPosition(cafe), before), 0, 1e-3);
    EXPECT_FALSE(Camera_Follow::instance->isTutorialOn);

    // A restart at the same count: the land pad is on offer, no prompt.
    EconomyCafe again({{Score, 1000}, {ComputerCount, 2}, {LandPlusTutorial, 1}});
    again.world.RunFor(2.0);
    EXPECT_TRUE(again.Shown("Pads/LandPad0"));
    EXPECT_FALSE(Camera_Follow::instance->isTutorialOn);
    EXPECT_NEAR(glm::distance(CameraPosition(again), before), 0, 1e-3);
}

TEST(Controller_PlayerPads, BuyingTheLastComputerHidesEveryComputerPad) {
    EconomyCafe cafe({{Score, 1000}, {ComputerCount, 3}, {LandCount, 2}, {LandPlusTutorial, 1}, {CashierTutorial, 2}});
    ASSERT_TRUE(cafe.Shown("Pads/ComputerPad3"));
    cafe.PutPlayerAt("Pads/ComputerPad3");
    cafe.world.RunFor(2.0);
    EXPECT_EQ(cafe.Saved(ComputerCount), 4);
    EXPECT_EQ(cafe.Saved(Score), 600);
    for (const char* pad : {"Pads/ComputerPad0", "Pads/ComputerPad1", "Pads/ComputerPad2", "Pads/ComputerPad3"})
        EXPECT_FALSE(cafe.Shown(pad)) << pad;
    // Standing on after that buys nothing more.
    cafe.world.RunFor(2.0);
    EXPECT_EQ(cafe.Saved(Score), 600);
    EXPECT_EQ(cafe.Saved(ComputerBuyPrice), 0);
}

// Land: more than 2 s of waiting, then the first piece opens and the wall
// goes; the bought pad goes and the next land pad comes up with its price
// (mended: as written the bought pad stayed up at "0" and a player on it
// paid for the next land without seeing its pad, the banknotes flying to a
// hidden pad).
TEST(Controller_PlayerPads, LandWaitsOverTwoSecondsOpensTheLandAndOffersTheNextLandPad) {
    EconomyCafe cafe({{Score, 1500}, {ComputerCount, 2}, {LandPlusTutorial, 1}});
    ASSERT_TRUE(cafe.Shown("Pads/LandPad0"));
    cafe.PutPlayerAt("Pads/LandPad0");
    const std::vector<int> scores = ScoreEachFrame(cafe, 260);
    const int first = FirstChange(scores, 1500);
    EXPECT_GE(first, 121);
    EXPECT_LE(first, 124);
    EXPECT_EQ(cafe.Saved(LandCount), 1);
    EXPECT_EQ(cafe.Saved(LandBuyPrice), 0);
    EXPECT_EQ(cafe.Saved(Score), 500);
    EXPECT_FALSE(cafe.Shown("Land/Wall"));
    EXPECT_TRUE(cafe.Shown("Land/LandPiece0"));
    EXPECT_EQ(cafe.Plays("BuyLand"), 1);
    EXPECT_TRUE(cafe.Shown("Pads/ComputerPad2")) << "the first pad of the new area";
    EXPECT_FALSE(cafe.Shown("Pads/LandPad0"));
    EXPECT_TRUE(cafe.Shown("Pads/LandPad1"));
    EXPECT_EQ(cafe.PriceLabel("Pads/LandPad1"), "2000");

    // The second land keeps the wall's state and the last pad goes too.
    Prefs::SetInt(Score, 2000);
    cafe.PutPlayerAt("Pads/LandPad1");
    cafe.world.RunFor(6.0);
    EXPECT_EQ(cafe.Saved(LandCount), 2);
    EXPECT_TRUE(cafe.Shown("Land/LandPiece1"));
    EXPECT_FALSE(cafe.Shown("Pads/LandPad1"));
    EXPECT_FALSE(cafe.Shown("Land/Wall"));
}

// Mended: the last piece of land bought after every computer completes (as
// written it looked for a computer pad past the last one, never completed,
// and each try took the whole price).
TEST(Controller_PlayerPads, TheLastLandBoughtAfterEveryComputerCompletes) {
    EconomyCafe cafe({{Score, 2500}, {ComputerCount, 4}, {LandCount, 1}, {LandPlusTutorial, 1}});
    ASSERT_TRUE(cafe.Shown("Pads/LandPad1"));
    cafe.PutPlayerAt("Pads/LandPad1");
    cafe.world.RunFor(6.0);
    EXPECT_EQ(cafe.Saved(LandCount), 2);
    EXPECT_EQ(cafe.Saved(LandBuyPrice), 0);
    EXPECT_EQ(cafe.Saved(Score), 500);
    EXPECT_TRUE(cafe.Shown("Land/LandPiece1"));
    cafe.world.RunFor(3.0);
    EXPECT_EQ(cafe.Saved(Score), 500) << "nothing more is taken";
}

// Mended: a step takes its 10 from the score as saved at that step, so a
// payment landing between the contact's look at the score and the step is
// kept. Five physics steps fall on six frames: in the frame without one the
// contact does not look at the score again before the step.
TEST(Controller_PlayerPads, APaymentLandingBetweenTheContactAndTheDrainStepIsKept) {
    EconomyCafe cafe({{Score, 1000}});
    cafe.OfferPad(kPad0);
    cafe.PutPlayerAt(kPad0);
    cafe.world.RunFor(1.0 + 5 / 60.0);
    ASSERT_GT(500 - cafe.Saved(ComputerBuyPrice), 0) << "draining";
    const Clock& clock = cafe.world.clock();
    while (clock.accumulator + Clock::kHeadlessFrame + 1e-9 >= clock.fixedDeltaTime) cafe.world.RunFrames(1);
    const auto steps = clock.fixedStepCount;
    Prefs::SetInt(Score, cafe.Saved(Score) + 170);  // a customer pays
    cafe.world.RunFrames(1);
    ASSERT_EQ(clock.fixedStepCount, steps) << "a frame without a physics step";
    cafe.world.RunFor(2.0);
    EXPECT_EQ(cafe.Saved(ComputerCount), 1);
    EXPECT_EQ(cafe.Saved(Score), 1000 + 170 - 500);
}

// The upgrade area comes 3 s after two computers are seen, once the first
// payment has been shown: the player stops, the camera flies there, the area
// bounces in with its text, and 3 s later the player is free again.
TEST(Controller_PlayerPads, TwoComputersAfterTheFirstPaymentRevealTheUpgradeArea) {
    EconomyCafe cafe({{ComputerCount, 2}, {CashierTutorial, 1}, {LandPlusTutorial, 1}});
    cafe.world.RunFor(2.9);
    EXPECT_FALSE(cafe.player().isMovement);
    cafe.world.RunFor(0.2);
    EXPECT_TRUE(cafe.player().isMovement);
    EXPECT_EQ(cafe.Saved(CashierTutorial), 2);
    EXPECT_TRUE(Camera_Follow::instance->isTutorialOn);
    cafe.world.RunFor(1.5);
    EXPECT_NEAR(glm::distance(CameraPosition(cafe), Vec3(-17.23f, 6.47f, -2.05f)), 0, 1e-3);
    EXPECT_TRUE(cafe.Shown("UpgradeArea"));
    EXPECT_NEAR(cafe.At("UpgradeArea").transform.localScale().x, 1.0f, 1e-5);
    EXPECT_TRUE(cafe.Shown("Interface/Text5"));
    EXPECT_TRUE(cafe.player().isMovement);
    cafe.world.RunFor(4.1);
    EXPECT_FALSE(cafe.Shown("Interface/Text5"));
    EXPECT_FALSE(cafe.player().isMovement);
    EXPECT_FALSE(Camera_Follow::instance->isTutorialOn);

    // Once ever: a restart with the area revealed raises no prompt.
    EconomyCafe again({{ComputerCount, 3}, {CashierTutorial, 2}, {LandCount, 1}, {LandPlusTutorial, 1}});
    again.world.RunFor(7.0);
    EXPECT_FALSE(again.player().isMovement);
    EXPECT_FALSE(Camera_Follow::instance->isTutorialOn);
}

// Mended: with two computers bought before the first payment, the upgrade
// area still comes once the first payment has been shown; as written the
// check gave up for the whole run, and with it every staff purchase.
TEST(Controller_PlayerPads, TheUpgradeAreaWaitsForTheFirstPaymentInsteadOfGivingUp) {
    EconomyCafe cafe({{ComputerCount, 2}, {LandPlusTutorial, 1}});
    cafe.world.RunFor(10.0);
    EXPECT_EQ(cafe.Saved(CashierTutorial), 0);
    EXPECT_FALSE(cafe.Shown("UpgradeArea"));
    Prefs::SetInt(CashierTutorial, 1);  // the first customer has paid
    cafe.world.RunFor(3.1);
    EXPECT_EQ(cafe.Saved(CashierTutorial), 2);
    EXPECT_TRUE(cafe.player().isMovement);
    cafe.world.RunFor(1.5);
    EXPECT_TRUE(cafe.Shown("UpgradeArea"));
}

// A computer bought under the player's feet lets the player out, and turns
// solid once the player has stepped off it.
TEST(Controller_PlayerPads, ANewComputerTurnsSolidWhenThePlayerStepsOffIt) {
    EconomyCafe cafe({{Score, 1000}});
    cafe.OfferPad(kPad0);
    cafe.PutPlayerAt(kPad0);
    cafe.world.RunFor(2.0);
    ASSERT_EQ(cafe.Saved(ComputerCount), 1);
    GameObject& computer = *cafe.At("Seats").GetChild(1);
    auto* box = computer.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    cafe.PutPlayerAt(computer.transform.position());
    cafe.world.RunFor(0.2);
    EXPECT_TRUE(box->isTrigger()) << "the player stands inside it";
    cafe.PutPlayerAway();
    cafe.world.RunFor(0.2);
    EXPECT_FALSE(box->isTrigger());
}

// A remaining price that is no multiple of 10 (a damaged save) is bought
// by a smaller last step: the player pays exactly what was owed.
TEST(Controller_PlayerPads, ARemainingPriceOffTheTensIsBoughtByASmallerLastStep) {
    EconomyCafe cafe({{Score, 1000}, {ComputerCount, 1}, {ComputerBuyPrice, 25}});
    cafe.PutPlayerAt("Pads/ComputerPad1");
    cafe.world.RunFor(2.0);
    EXPECT_EQ(cafe.Saved(ComputerCount), 2);
    EXPECT_EQ(cafe.Saved(ComputerBuyPrice), 0);
    EXPECT_EQ(cafe.Saved(Score), 975);
}

// A computer pad half paid before area one filled up comes back with land:
// its label shows what is still owed, as its saved price says.
TEST(Controller_PlayerPads, BuyingLandShowsTheHalfPaidComputerPadsRemainingPrice) {
    EconomyCafe cafe({{Score, 5000}, {ComputerCount, 2}, {ComputerBuyPrice, 120}, {LandPlusTutorial, 1}});
    ASSERT_TRUE(cafe.Shown("Pads/LandPad0"));
    cafe.PutPlayerAt("Pads/LandPad0");
    for (int frame = 0; frame < 6 * 60 && cafe.Saved(LandCount) == 0; ++frame) cafe.world.RunFrames(1);
    ASSERT_EQ(cafe.Saved(LandCount), 1);
    EXPECT_TRUE(cafe.Shown("Pads/ComputerPad2"));
    EXPECT_EQ(cafe.PriceLabel("Pads/ComputerPad2"), "120");
    EXPECT_EQ(cafe.Saved(ComputerBuyPrice), 120);
}

// The upgrade area's prompt never flies the camera away from under another
// prompt: it waits for that one to end.
TEST(Controller_PlayerPads, TheUpgradeAreaPromptWaitsForARunningPromptToEnd) {
    EconomyCafe cafe({{ComputerCount, 2}, {CashierTutorial, 1}});
    PlayerFreezes::Of(cafe.player()).Hold(FreezeHolder::Prompt());
    cafe.world.RunFor(4.0);
    EXPECT_EQ(cafe.Saved(CashierTutorial), 1) << "still waiting";
    PlayerFreezes::Of(cafe.player()).Release(FreezeHolder::Prompt());
    cafe.world.RunFor(0.2);
    EXPECT_EQ(cafe.Saved(CashierTutorial), 2);
}
