// Paying at the desk: pay slots claimed in slot order, the first payment's
// prompt on a fresh install, the automatic cashier stacking cash on the pile,
// and what a customer pays as it walks out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CustomerCafe.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "player/Controller_Player.h"
#include "presentation/Camera_Follow.h"
#include "tutorial/Tutorial.h"

using namespace lc;
using test::CustomerCafe;
using test::Served;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Brings one customer to the end of its play time. cashCollect does not promise a pay slot: with
// every slot claimed this still returns, and the customer is then waiting by its seat. The check
// is an EXPECT because ASSERT cannot be used in a function that returns a value.
Ref<CustomerNavmesh> Finishing(CustomerCafe& cafe) {
    Ref<CustomerNavmesh> c = cafe.LetInAndSeat();
    cafe.world.RunFor(0.6);
    c->HelperStartTimer();
    EXPECT_TRUE(cafe.RunUntil([&] { return c->cashCollect; }, 12)) << "never finished playing";
    return c;
}

// Goes on from Finishing until the customer stands at its slot. It returns on the arrival frame,
// before the turn to the desk, so tests can measure times from there.
Ref<CustomerNavmesh> AtTheDesk(CustomerCafe& cafe) {
    Ref<CustomerNavmesh> c = Finishing(cafe);
    EXPECT_TRUE(cafe.RunUntil([&] { return c->ReachCashTable; }, 20)) << "never reached the desk";
    return c;
}

// A quaternion and its negative are the same rotation, hence the absolute value. A dot product of
// 0.9999 allows an error of about 1.6 degrees.
bool FacesTheDesk(const CustomerNavmesh& c) {
    return std::abs(glm::dot(c.transform().localRotation(), EulerToQuat(Vec3(0, -90, 0)))) > 0.9999f;
}

}  // namespace

TEST(PayingAtTheDesk, AFinishedCustomerClaimsTheLowestFreeSlot) {
    CustomerCafe cafe(Served());
    // Slots 0 and 2 are marked by hand, leaving a gap at 1. A choice made by counting the occupied
    // slots would give 2, which is taken.
    cafe.arrivals().PaySlot(0)->isPositionOccupied = true;
    cafe.arrivals().PaySlot(2)->isPositionOccupied = true;
    Ref<CustomerNavmesh> c = Finishing(cafe);
    EXPECT_EQ(c->CashWaitingId, 1);
    EXPECT_TRUE(cafe.arrivals().PaySlot(1)->isPositionOccupied);
    // The customer list uses the same index as the slots, so CashWaitingId finds both the slot and
    // its entry here.
    EXPECT_EQ(cafe.game().cashCollectCustomers[1].get(), &c->gameObject());
    EXPECT_EQ(c->computerTransform.get(), cafe.arrivals().cashCollectPositions[1].get());
}

TEST(PayingAtTheDesk, TheWalkOutPaymentFollowsTheScoreTheFastRuleAndTheCashier) {
    // paid is what GetOut adds to the saved score. The flat payment is 170; otherwise it is
    // pcTimer times 10, so 3 gives 30 and 7 gives 70. In the third row a score of 100 alone would
    // mean 170, but reachCoinFast turns it into 70.
    struct Case {
        int autoCashier, reachCoinFast, score, pcTimer, paid;
    };
    const Case cases[] = {
        {0, 0, 499, 3, 170},  // a young cafe: the flat payment
        {0, 0, 500, 3, 30},   // from 500 on: the play time's worth
        {0, 1, 100, 7, 70},   // once the score has passed 500, whatever it is now
        {1, 0, 100, 3, 0},    // with the cashier the money goes on the pile instead
        {1, 1, 900, 9, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "cashier " << k.autoCashier << " fast " << k.reachCoinFast << " score "
                                          << k.score);
        CustomerCafe cafe(Served({{keys::Score, k.score}, {keys::AutoCashier, k.autoCashier},
                                  {keys::ReachCoinFast, k.reachCoinFast}}));
        Ref<CustomerNavmesh> c(cafe.LetIn());
        cafe.world.RunFrames(1);
        // GetOut is called without a play or a visit to the desk, so the play time it pays for is
        // set by hand.
        c->pcTimer = k.pcTimer;
        c->GetOut();
        EXPECT_EQ(cafe.Pref(keys::Score), k.score + k.paid);
        EXPECT_EQ(c->computerTransform, cafe.arrivals().customerDestroyPos);
        // scoreCounter holds the pile's money. Walking out never adds to it, even in the cashier
        // rows; that happens when the cashier serves.
        EXPECT_EQ(cafe.game().scoreCounter, 0);
    }
}

TEST(PayingAtTheDesk, WithoutTheCashierAServedCustomerTurnsToTheDeskAndWaitsForThePlayer) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> c = AtTheDesk(cafe);
    cafe.world.RunFor(0.6);
    EXPECT_TRUE(FacesTheDesk(*c));
    // The automatic cashier would have served after 1 s, so five more seconds show that nobody
    // does so here.
    cafe.world.RunFor(5);
    EXPECT_TRUE(c && c->ReachCashTable) << "still waiting: only the player takes its cash";
    EXPECT_FALSE(Controller_Player::instance->isMovement) << "no prompt once it has run";
}

TEST(PayingAtTheDesk, TheFirstCustomerAtSlotZeroOnAFreshInstallRaisesTheFirstPaymentPrompt) {
    CustomerCafe cafe(Served({{keys::CashierTutorial, 0}}));
    Tutorial& board = *Tutorial::instance;
    // Set by hand so that its clearing on arrival can be seen.
    board.isComputerDirection = true;
    Ref<CustomerNavmesh> c = AtTheDesk(cafe);
    const double arrived = cafe.now();
    // The prompt is noted as shown on arrival, half a second before it begins.
    EXPECT_EQ(cafe.Pref(keys::CashierTutorial), 1);
    EXPECT_FALSE(board.isComputerDirection);
    EXPECT_TRUE(board.isCashierDirection);

    // The prompt begins when the turn to the desk ends.
    ASSERT_TRUE(cafe.RunUntil([&] { return Controller_Player::instance->isMovement; }, 1));
    EXPECT_NEAR(cafe.now() - arrived, 0.5, 2 * kFrame);
    EXPECT_TRUE(Camera_Follow::instance->isTutorialOn);
    ASSERT_TRUE(cafe.RunUntil([&] { return board.tutorialText4->activeSelf(); }, 2));
    EXPECT_TRUE(board.tutorialCashCollider->GetComponent<BoxCollider>()->enabled()) << "the player can serve now";
    EXPECT_EQ(board.tutorialCashRoundObject->transform.localScale(), Vec3(1.6f));
    EXPECT_TRUE(board.tutorialArrow->activeSelf());
    ASSERT_TRUE(cafe.RunUntil([&] { return !Controller_Player::instance->isMovement; }, 5));
    // The turn takes 0.5 s and the prompt 5.4 s, 5.9 s in all from the arrival.
    EXPECT_NEAR(cafe.now() - arrived, 0.5 + 1 + 0.4 + 3 + 1, 3 * kFrame);
    EXPECT_FALSE(board.tutorialText4->activeSelf());
    EXPECT_FALSE(Camera_Follow::instance->isTutorialOn);

    // A later customer only turns.
    cafe.TakeCash(*c);
    Ref<CustomerNavmesh> next = AtTheDesk(cafe);
    // Longer than the 0.5 s turn after which a prompt would begin, so a repeated one would be
    // seen.
    cafe.world.RunFor(2);
    EXPECT_TRUE(FacesTheDesk(*next));
    EXPECT_FALSE(Controller_Player::instance->isMovement);
}

TEST(PayingAtTheDesk, ACustomerReachingTheDeskWhileSlotZeroIsEmptyNeitherTurnsNorRaisesThePrompt) {
    CustomerCafe cafe(Served({{keys::CashierTutorial, 0}}));
    // A slot has two records, its occupied flag and its entry in cashCollectCustomers. Only the
    // flag is set here, so the newcomer must take slot 1 while entry 0 stays empty.
    cafe.arrivals().PaySlot(0)->isPositionOccupied = true;  // claimed, its customer not yet listed
    Ref<CustomerNavmesh> c = AtTheDesk(cafe);
    EXPECT_EQ(c->CashWaitingId, 1);
    cafe.world.RunFor(2);
    // Still 0, so the prompt has not been used up by a customer that could not raise it.
    EXPECT_EQ(cafe.Pref(keys::CashierTutorial), 0);
    EXPECT_FALSE(Controller_Player::instance->isMovement);
    EXPECT_FALSE(Tutorial::instance->isCashierDirection);
    EXPECT_TRUE(c->ReachCashTable);
}

// Mended: the prompt's return ran on the customer, so a customer served at
// once and gone through the exit left the player frozen and the camera away.
TEST(PayingAtTheDesk, TheFirstPaymentPromptEndsThoughItsCustomerIsGoneBeforeTheCameraIsBack) {
    CustomerCafe cafe(Served({{keys::CashierTutorial, 0}}));
    Ref<CustomerNavmesh> c = AtTheDesk(cafe);
    ASSERT_TRUE(cafe.RunUntil([&] { return Controller_Player::instance->isMovement; }, 1));
    const Vec3 before = Tutorial::instance->temp;
    cafe.TakeCash(*c);
    // Destroyed as soon as the prompt has begun, so everything that ends the prompt has to run
    // without the customer.
    cafe.world.scene().Destroy(c->gameObject());
    // Longer than the 5.4 s the prompt lasts from its start.
    cafe.world.RunFor(6);
    EXPECT_FALSE(Controller_Player::instance->isMovement);
    EXPECT_FALSE(Camera_Follow::instance->isTutorialOn);
    EXPECT_FALSE(Tutorial::instance->tutorialText4->activeSelf());
    EXPECT_FALSE(Tutorial::instance->tutorialArrow->activeSelf());
    GameObject* camera = cafe.world.scene().Find("Main Camera");
    EXPECT_LT(glm::distance(camera->transform.position(), before), 1.0f) << "flown back";
}

namespace {

// One starting state of the pile and what the cashier's next bundle does: landsOn is the index of
// the pile place it flies to, sound whether the coin sound plays.
struct PileRun {
    int shownBefore;  // pile places already holding cash
    std::size_t landsOn;
    bool sound;
};

}  // namespace

TEST(AutoCashier, StacksTheCashOnTheFirstFreePilePlaceOrOnTheLastOnceAllAreShown) {
    // With 3 shown, places 0 to 2 are full and the bundle lands on 3. With all 8 shown none is
    // free, so it lands on the last, index 7, and without a sound.
    const PileRun cases[] = {{0, 0, true}, {3, 3, true}, {8, 7, false}};
    for (const PileRun& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.shownBefore << " places shown");
        CustomerCafe cafe(Served({{keys::AutoCashier, 1}, {keys::Score, 100}}));
        GameObject& pile = *cafe.game().cashJathhoParent;
        // The cases rely on eight places: with another number, 8 shown would not mean full, nor 7
        // the last.
        ASSERT_EQ(pile.childCount(), 8u);
        for (int i = 0; i < k.shownBefore; ++i) pile.GetChild(static_cast<std::size_t>(i))->SetActive(true);
        AudioSource& coin = *cafe.game().coinCollectAudioSource;
        const int soundsBefore = coin.playCount();

        Ref<CustomerNavmesh> c = AtTheDesk(cafe);
        const double arrived = cafe.now();
        const int unpaid = cafe.arrivals().CustomerQueForCash;
        // Taken while the bundle is still the customer's child 2. Once served it hangs under the
        // shop, and the customer's child list no longer leads to it.
        Ref<GameObject> bundle(c->gameObject().GetChild(2));
        const int slot = c->CashWaitingId;

        // Turned (0.5 s) and waited (0.5 s): the slot frees, the bundle flies.
        ASSERT_TRUE(cafe.RunUntil([&] { return !cafe.arrivals().PaySlot(slot)->isPositionOccupied; }, 1.5));
        EXPECT_NEAR(cafe.now() - arrived, 1.0, 2 * kFrame);
        EXPECT_EQ(cafe.arrivals().CustomerQueForCash, unpaid - 1);
        EXPECT_EQ(bundle->parent(), Controller_Player::instance->shop.get());
        EXPECT_EQ(coin.playCount(), soundsBefore + (k.sound ? 1 : 0));

        Vec3 last = bundle->transform.position();
        // The bundle is destroyed as it lands, so its place is noted before each frame and the
        // last note kept. The 3 s bound ends the loop if it never lands.
        while (bundle && cafe.now() - arrived < 3) {
            last = bundle->transform.position();
            cafe.world.RunFrames(1);
        }
        EXPECT_FALSE(bundle) << "removed as it lands";
        EXPECT_NEAR(cafe.now() - arrived, 1.5, 2 * kFrame) << "the customer leaves as the bundle lands";
        const Vec3 target = pile.GetChild(k.landsOn)->transform.position();
        // Height is left out, and 0.1 is allowed because the last noted place is from the frame
        // before the landing.
        EXPECT_LT(glm::distance(Vec3(last.x, 0, last.z), Vec3(target.x, 0, target.z)), 0.1f);
        EXPECT_TRUE(pile.GetChild(k.landsOn)->activeSelf());
        // The pile gets 30, not the flat 170 a score of 100 would bring on walking out without the
        // cashier.
        EXPECT_EQ(cafe.game().scoreCounter, 30);
        EXPECT_EQ(cafe.Pref(keys::Score), 100) << "the pile is collected later";
        EXPECT_EQ(c->computerTransform, cafe.arrivals().customerDestroyPos);
        EXPECT_FALSE(cafe.game().cashCollectCustomers[static_cast<std::size_t>(slot)]);

        // Paid once: its way out changes the count no more.
        ASSERT_TRUE(cafe.RunUntil([&] { return !c; }, 20));
        EXPECT_EQ(cafe.arrivals().CustomerQueForCash, unpaid - 1);
        EXPECT_EQ(cafe.game().scoreCounter, 30);
    }
}

// Mended: with the automatic cashier more customers may finish than there
// are pay slots; such a customer stood at its seat for good.
TEST(AutoCashier, ACustomerFindingEverySlotClaimedTakesTheFirstThatFrees) {
    CustomerCafe cafe(Served({{keys::AutoCashier, 1}}));
    // No customer stands behind these claims, so nobody frees them and the newcomer waits until
    // the test clears one.
    for (int j = 0; j < 3; ++j) cafe.arrivals().PaySlot(j)->isPositionOccupied = true;
    Ref<CustomerNavmesh> c = Finishing(cafe);
    EXPECT_FALSE(cafe.seats().ReservedComputer[0]) << "its seat is free for the next customer";
    cafe.world.RunFor(3);
    EXPECT_EQ(c->computerTransform.get(), cafe.seats().PcPos[0].get()) << "waits by its seat";

    cafe.arrivals().PaySlot(1)->isPositionOccupied = false;
    // One frame is enough, so the waiting customer has to look for a free slot in every frame.
    cafe.world.RunFrames(1);
    EXPECT_EQ(c->CashWaitingId, 1);
    EXPECT_TRUE(cafe.arrivals().PaySlot(1)->isPositionOccupied);
    EXPECT_EQ(cafe.game().cashCollectCustomers[1].get(), &c->gameObject());
    ASSERT_TRUE(cafe.RunUntil([&] { return c->ReachCashTable; }, 20));
    ASSERT_TRUE(cafe.RunUntil([&] { return !c; }, 20)) << "served by the cashier and gone";
    // Having waited for a slot changes nothing in the payment: it is made once.
    EXPECT_EQ(cafe.game().scoreCounter, 30);
}

TEST(AutoCashier, ACrowdFinishingTogetherQueuesAtTheDeskAndGetsPastEachOther) {
    // Four play times end in the same second; three slots, so one waits for
    // a slot while the first are served and walk out past the others.
    CustomerCafe cafe(Served({{keys::ComputerCount, 3}, {keys::AutoCashier, 1}}));
    std::vector<Ref<CustomerNavmesh>> crowd;
    for (int i = 0; i < 4; ++i) {
        crowd.emplace_back(cafe.LetIn());
        // Each customer reserves its seat in its first frame. With ComputerCount 3 there are four
        // seats, so nobody has to wait and no later attempt is refused.
        cafe.world.RunFrames(1);
    }
    // All must be seated before any timer starts; otherwise the play times would end one after
    // another and the slots might never run short.
    for (auto& c : crowd) ASSERT_TRUE(cafe.RunUntil([&] { return c->customerCashierTable; }, 20));
    for (auto& c : crowd) c->HelperStartTimer();
    ASSERT_TRUE(cafe.RunUntil(
        [&] { return std::all_of(crowd.begin(), crowd.end(), [](const Ref<CustomerNavmesh>& c) { return !c; }); }, 40))
        << "someone is stuck between the seats, the desk and the exit";
    // Each of the four pays once, 120 in all. A customer served twice or missed would change this
    // sum and the count below.
    EXPECT_EQ(cafe.game().scoreCounter, 4 * 30);
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 0);
}
