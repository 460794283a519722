// A seated customer's play time: who may start it and when, the player held
// still while it starts, the 2 s fill, the screen and the marker while it
// runs, and its length before and after the score first passes 500.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "CustomerCafe.h"
#include "state/PlayerFreezes.h"
#include "customers/Computer.h"
#include "platform/audio/AudioSource.h"
#include "platform/haptics/Haptics.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "player/Controller_Player.h"

using namespace lc;
using test::CustomerCafe;
using test::Served;

namespace {

constexpr double kFrame = 1.0 / 60.0;

Ref<CustomerNavmesh> Seated(CustomerCafe& cafe) {
    Ref<CustomerNavmesh> c = cafe.LetInAndSeat();
    cafe.world.RunFor(0.7);  // turned to its computer, start prompt up
    return c;
}

// Puts the player right beside a customer, so that their volumes meet at the
// next physics step.
void PlayerBeside(const CustomerNavmesh& c) {
    GameObject& player = Controller_Player::instance->gameObject();
    player.transform.SetPosition(c.transform().position() + Vec3(0.7f, 0, 0));
}

Color MarkerColour(const CustomerNavmesh& c) {
    return c.gameObject().GetChild(4)->GetComponent<SpriteRenderer>()->color;
}

Image& Fill(const CustomerNavmesh& c) {
    return *c.gameObject().GetChild(3)->GetChild(0)->GetChild(0)->GetComponent<Image>();
}

}  // namespace

// The freeze of a start belongs to its customer: a customer gone before its
// fill ends lets the player go with it.
TEST(PlayTimer, ACustomerGoneDuringThePlayersStartLetsThePlayerGo) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> c = Seated(cafe);
    PlayerBeside(*c);
    ASSERT_TRUE(cafe.RunUntil([&] { return c->isPlayerDetectForTimer; }, 0.1));
    ASSERT_TRUE(Controller_Player::instance->isMovement);
    cafe.world.RunFor(1.0);
    c->gameObject().scene().Destroy(c->gameObject());
    cafe.world.RunFrames(1);
    EXPECT_FALSE(Controller_Player::instance->isMovement);
}

TEST(PlayTimer, ThePlayersTouchHoldsThePlayerForTwoAndAHalfSecondsThenThePlayRuns) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> c = Seated(cafe);
    Controller_Player& player = *Controller_Player::instance;
    AudioSource& sound = *cafe.game().startTimerAudioSource;
    const int soundsBefore = sound.playCount();
    PlayerBeside(*c);
    ASSERT_TRUE(cafe.RunUntil([&] { return c->isPlayerDetectForTimer; }, 0.1));
    const double touched = cafe.now();
    EXPECT_TRUE(c->isPlayer);
    EXPECT_TRUE(player.isMovement);
    EXPECT_EQ(cafe.world.services().Get<Haptics>().pulses(), std::vector<int>{30});
    EXPECT_EQ(sound.playCount(), soundsBefore + 1);
    EXPECT_FALSE(c->gameObject().GetChild(5)->activeSelf()) << "start prompt hidden";

    ASSERT_TRUE(cafe.RunUntil([&] { return !player.isMovement; }, 4));
    EXPECT_NEAR(cafe.now() - touched, 2.5, 2 * kFrame) << "0.5 s settle and 2 s fill";
    EXPECT_TRUE(c->playing());
    EXPECT_FALSE(c->gameObject().GetComponent<CapsuleCollider>()->enabled()) << "others walk through it";
    EXPECT_EQ(c->agent->radius, 0.0f);

    // Later touches, while it plays and after, start nothing again.
    GameObject& body = player.gameObject();
    body.transform.SetPosition(body.transform.position() + Vec3(3, 0, 0));
    cafe.world.RunFor(0.2);
    PlayerBeside(*c);
    cafe.world.RunFor(0.2);
    EXPECT_FALSE(player.isMovement);
    EXPECT_EQ(cafe.world.services().Get<Haptics>().pulses().size(), 1u);
}

TEST(PlayTimer, TouchingACustomerOnItsWayToTheSeatDoesNothing) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> c(cafe.LetIn());
    cafe.world.RunFor(1.0);
    ASSERT_FALSE(c->customerCashierTable);
    PlayerBeside(*c);
    cafe.world.RunFor(0.1);
    EXPECT_FALSE(c->isPlayerDetectForTimer);
    EXPECT_FALSE(Controller_Player::instance->isMovement);
    EXPECT_TRUE(cafe.world.services().Get<Haptics>().pulses().empty());
}

// The player stands in the staff panel meanwhile: a start the player did not
// make ends no freeze of the player's.
TEST(PlayTimer, AHelpersStartFillsTheTimerLightsTheScreenAndLeavesThePlayersFreezeAlone) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> c = Seated(cafe);
    PlayerFreezes::Of(*c).Hold(FreezeHolder::StaffPanel());
    GameObject& screen = *c->comp->Screen;
    GameObject& display = *c->gameObject().GetChild(3);
    c->HelperStartTimer();
    const double started = cafe.now();
    EXPECT_TRUE(display.activeSelf());
    EXPECT_FALSE(c->isPlayer);
    EXPECT_TRUE(cafe.world.services().Get<Haptics>().pulses().empty()) << "no pulse on a helper's start";
    cafe.world.RunFor(1.0);
    EXPECT_GT(Fill(*c).fillAmount, 0.3f);
    EXPECT_LT(Fill(*c).fillAmount, 1.0f);
    EXPECT_FALSE(screen.activeSelf());

    ASSERT_TRUE(cafe.RunUntil([&] { return c->playing(); }, 2));
    EXPECT_NEAR(cafe.now() - started, 2.0, 2 * kFrame);
    EXPECT_TRUE(Controller_Player::instance->isMovement) << "the staff panel still holds the player";
    EXPECT_FALSE(display.activeSelf());
    EXPECT_TRUE(screen.activeSelf());
    EXPECT_EQ(MarkerColour(*c), (Color{0, 1, 0, 1}));

    ASSERT_TRUE(cafe.RunUntil([&] { return c->cashCollect; }, 4));
    EXPECT_FALSE(screen.activeSelf());
    EXPECT_EQ(MarkerColour(*c), (Color{1, 1, 1, 1}));
    EXPECT_TRUE(c->gameObject().GetComponent<CapsuleCollider>()->enabled());
    EXPECT_EQ(c->agent->height, 2.0f);
    EXPECT_EQ(c->agent->radius, 0.4f);
    cafe.world.RunFor(0.2);
    EXPECT_EQ(c->gameObject().GetChild(2)->transform.localScale(), Vec3(400.0f)) << "cash bundle shown";
}

TEST(PlayTimer, PlayLastsThreeSecondsUntilTheScoreHasPassed500ThenFiveToNine) {
    for (int fast : {0, 1}) {
        SCOPED_TRACE(fast ? "after \"ReachCoinFast\"" : "before \"ReachCoinFast\"");
        CustomerCafe cafe(Served({{keys::ComputerCount, 3}, {keys::ReachCoinFast, fast}, {keys::AutoCashier, 1}}));
        std::set<int> lengths;
        for (int round = 0; round < 4; ++round) {
            std::vector<Ref<CustomerNavmesh>> group;
            for (int i = 0; i < 4; ++i) {
                group.emplace_back(cafe.LetIn());
                cafe.world.RunFrames(1);
            }
            // Each is started as it sits down, and timed from the frame its
            // own play began to the frame it ended.
            std::vector<double> began(group.size(), -1), ended(group.size(), -1);
            std::vector<int> length(group.size(), 0);
            for (int f = 0; f < 60 * 40; ++f) {
                cafe.world.RunFrames(1);
                for (std::size_t i = 0; i < group.size(); ++i) {
                    CustomerNavmesh* c = group[i].get();
                    if (!c) continue;
                    if (c->customerCashierTable && !c->isPlayerDetectForTimer) c->HelperStartTimer();
                    if (began[i] < 0 && c->playing()) began[i] = cafe.now();
                    if (ended[i] < 0 && c->cashCollect) {
                        ended[i] = cafe.now();
                        length[i] = c->pcTimer;
                    }
                }
            }
            for (std::size_t i = 0; i < group.size(); ++i) {
                ASSERT_GE(began[i], 0);
                ASSERT_GE(ended[i], 0);
                EXPECT_NEAR(ended[i] - began[i], length[i], 2 * kFrame);
                lengths.insert(length[i]);
            }
            ASSERT_TRUE(cafe.RunUntil([&] { return cafe.Customers().empty(); }, 60)) << "all served and gone";
        }
        if (fast) {
            for (int s : lengths) EXPECT_TRUE(s >= 5 && s <= 9) << s;
            EXPECT_GE(lengths.size(), 3u) << "drawn anew for each customer";
        } else {
            EXPECT_EQ(lengths, std::set<int>{3});
        }
    }
}

// Mended: the start prompt reappeared over a customer whose play time was
// started while it turned to its computer.
TEST(PlayTimer, AStartDuringTheTurnToTheComputerKeepsTheStartPromptDown) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> c(cafe.LetIn());
    ASSERT_TRUE(cafe.RunUntil([&] { return c->customerCashierTable; }, 20));
    c->HelperStartTimer();  // the turn takes 0.5 s from here
    GameObject& prompt = *c->gameObject().GetChild(5);
    for (int f = 0; f < 60 * 3; ++f) {
        cafe.world.RunFrames(1);
        ASSERT_FALSE(prompt.activeSelf()) << "frame " << f;
    }
    EXPECT_TRUE(c->playing());
}
