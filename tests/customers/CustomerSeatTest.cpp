// A customer's first frame, its walk and its arrival: the lowest free seat,
// the single waiting place or straight out again; one arrival per place; the
// seat freed by one customer handed to the waiting one; doors on the way.
#include <gtest/gtest.h>

#include <vector>

#include "CustomerCafe.h"
#include "customers/AssignCustomerNavmesh.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "player/Controller_Player.h"

using namespace lc;
using test::CustomerCafe;
using test::Served;

namespace {

enum class Outcome { Seat0, Seat1, Waits, Removed };

struct FirstFrameCase {
    const char* name;
    std::vector<bool> seatsBefore;
    bool someoneWaits;
    Outcome outcome;
};

}  // namespace

TEST(CustomerFirstFrame, TakesTheLowestFreeSeatWaitsOrLeavesWhenTheCafeIsFull) {
    const FirstFrameCase cases[] = {
        {"all free", {false, false}, false, Outcome::Seat0},
        {"lowest free is 1", {true, false}, false, Outcome::Seat1},
        {"a seat free beside a waiting customer", {false, true}, true, Outcome::Seat0},
        {"full, nobody waiting", {true, true}, false, Outcome::Waits},
        {"full and someone waiting", {true, true}, true, Outcome::Removed},
    };
    for (const FirstFrameCase& k : cases) {
        SCOPED_TRACE(k.name);
        CustomerCafe cafe(Served({{keys::ComputerCount, 1}}));
        CustomerManager& arrivals = cafe.arrivals();
        Ref<CustomerNavmesh> waiting;
        if (k.someoneWaits) {
            cafe.seats().ReservedComputer = {true, true};
            waiting = cafe.LetIn();
            cafe.world.RunFrames(1);
            ASSERT_TRUE(waiting && arrivals.WaitingCustomer == waiting.get());
        }
        cafe.seats().ReservedComputer = k.seatsBefore;
        // A creation attempt would refuse while someone waits; the newcomer
        // is let in as though the other had registered a moment later.
        arrivals.WaitingCustomer = nullptr;
        Ref<CustomerNavmesh> c(cafe.LetIn());
        arrivals.WaitingCustomer = waiting.get();
        ASSERT_TRUE(c);
        const int countBefore = arrivals.CustomerQueForCash;
        cafe.world.RunFrames(1);

        std::vector<bool> seatsAfter = k.seatsBefore;
        switch (k.outcome) {
            case Outcome::Seat0:
            case Outcome::Seat1: {
                const int seat = k.outcome == Outcome::Seat0 ? 0 : 1;
                seatsAfter[static_cast<std::size_t>(seat)] = true;
                ASSERT_TRUE(c);
                EXPECT_EQ(c->computerTransform.get(), cafe.seats().PcPos[static_cast<std::size_t>(seat)].get());
                EXPECT_EQ(c->comp->ComId, seat + 1);
                EXPECT_FALSE(c->isWaiting);
                break;
            }
            case Outcome::Waits:
                ASSERT_TRUE(c);
                EXPECT_TRUE(c->isWaiting);
                EXPECT_EQ(arrivals.WaitingCustomer.get(), c.get());
                EXPECT_EQ(c->computerTransform.get(), arrivals.endCustomerPos.get());
                break;
            case Outcome::Removed:
                EXPECT_FALSE(c);
                EXPECT_EQ(arrivals.WaitingCustomer.get(), waiting.get()) << "the waiting customer stays registered";
                // Mended: the newcomer was counted when it came in and gives
                // the count back, or the desk would take one customer fewer
                // for the rest of the run.
                EXPECT_EQ(arrivals.CustomerQueForCash, countBefore - 1);
                break;
        }
        if (k.outcome != Outcome::Removed) {
            EXPECT_EQ(arrivals.CustomerQueForCash, countBefore);
        }
        EXPECT_EQ(cafe.seats().ReservedComputer, seatsAfter);
    }
}

TEST(CustomerFirstFrame, CustomersTurnedAwayFromAFullCafeDoNotShrinkTheDesk) {
    // One seat, no automatic cashier: one seated, one waiting, and the chain
    // trying all the while. Every newcomer let in by a direct attempt while
    // the waiting place is briefly empty must not cost a place at the desk.
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> seated(cafe.LetIn());
    cafe.world.RunFrames(1);
    Ref<CustomerNavmesh> waiting(cafe.LetIn());
    cafe.world.RunFrames(1);
    ASSERT_TRUE(waiting && waiting->isWaiting);
    for (int i = 0; i < 5; ++i) {
        cafe.arrivals().WaitingCustomer = nullptr;
        Ref<CustomerNavmesh> turnedAway(cafe.LetIn());
        cafe.arrivals().WaitingCustomer = waiting.get();
        cafe.world.RunFrames(1);
        EXPECT_FALSE(turnedAway);
    }
    EXPECT_EQ(cafe.arrivals().CustomerQueForCash, 2) << "only the two who stayed are counted";
}

TEST(CustomerWalk, ArrivesOnceAtItsSeatAndStaysSettledThoughTheDestinationIsSetEveryFrame) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> c(cafe.LetIn());
    cafe.world.RunFrames(1);
    Animator& animator = *c->gameObject().GetComponent<Animator>();
    NavMeshAgent& agent = *c->agent;
    EXPECT_FLOAT_EQ(animator.GetFloat("Blend"), 1.0f) << "walks in with the walking pose";

    // On the way: a path and a speed, so the arrival test fails.
    cafe.world.RunFor(1.0);
    ASSERT_TRUE(agent.hasPath());
    EXPECT_GT(glm::length(agent.velocity()), 0.1f);
    EXPECT_FALSE(c->HasArrived());
    EXPECT_FALSE(c->customerCashierTable);

    ASSERT_TRUE(cafe.RunUntil([&] { return c->HasArrived(); }, 20));
    const Vec3 seat = cafe.seats().PcPos[0]->transform.position();
    EXPECT_LE(glm::distance(c->transform().position() * Vec3(1, 0, 1), seat * Vec3(1, 0, 1)),
              agent.stoppingDistance + 0.05f);
    cafe.world.RunFrames(1);
    EXPECT_TRUE(c->customerCashierTable);

    // Handled once: the standing pose is reached and held, which a handling
    // repeated every frame (a blend change from 1 each time) would undo.
    // (The last copy into "Blend" comes the frame before the blend tween's
    // end, so the pose settles a hair above 0.)
    cafe.world.RunFor(1.0);
    const float settled = animator.GetFloat("Blend");
    EXPECT_NEAR(settled, 0.0f, 0.01f);
    const Quat facing = c->transform().rotation();
    EXPECT_NEAR(std::abs(glm::dot(facing, cafe.seats().PcPos[0]->transform.rotation())), 1.0f, 1e-4f)
        << "turned to the computer";
    auto* link = cafe.seats().PcPos[0]->GetComponent<AssignCustomerNavmesh>();
    EXPECT_EQ(link->customerNavmesh.get(), c.get());
    for (int f = 0; f < 180; ++f) {
        cafe.world.RunFrames(1);
        ASSERT_EQ(animator.GetFloat("Blend"), settled) << "frame " << f;
    }
    EXPECT_TRUE(c->gameObject().GetChild(5)->activeSelf());
    EXPECT_EQ(c->gameObject().GetChild(5)->transform.localScale(), Vec3(1.0f));
}

TEST(CustomerWalk, TheWaitingCustomerStandsAtTheWaitingSpotAndCannotBeStarted) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> seated(cafe.LetIn());
    cafe.world.RunFrames(1);
    Ref<CustomerNavmesh> waiting(cafe.LetIn());
    cafe.world.RunFrames(1);
    ASSERT_TRUE(cafe.RunUntil([&] { return waiting->HasArrived(); }, 20));
    cafe.world.RunFor(1.0);
    EXPECT_TRUE(waiting->isWaiting);
    EXPECT_FALSE(waiting->customerCashierTable);
    EXPECT_NEAR(std::abs(glm::dot(waiting->transform().rotation(), cafe.arrivals().endCustomerPos->transform.rotation())),
                1.0f, 1e-4f);
    waiting->HelperStartTimer();
    GameObject& player = Controller_Player::instance->gameObject();
    player.transform.SetPosition(waiting->transform().position() + Vec3(0.7f, 0, 0));
    cafe.world.RunFor(3.0);
    EXPECT_FALSE(waiting->isPlayerDetectForTimer);
    EXPECT_FALSE(Controller_Player::instance->isMovement) << "the player's touch starts nothing either";
    EXPECT_FALSE(waiting->gameObject().GetChild(3)->activeSelf()) << "no timer display";
}

TEST(CustomerWalk, AWaitingCustomerGivenASeatOnItsWayHeadsStraightForIt) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> first(cafe.LetIn());
    cafe.world.RunFrames(1);
    Ref<CustomerNavmesh> second(cafe.LetIn());
    cafe.world.RunFor(0.5);
    ASSERT_TRUE(second->isWaiting);
    ASSERT_FALSE(second->HasArrived());
    // The seat comes free (its holder gone) while the second is still on its
    // way to the waiting spot.
    cafe.world.scene().Destroy(first->gameObject());
    cafe.seats().ReservedComputer[0] = false;
    second->AssignNewPC(0, false);
    EXPECT_EQ(second->computerTransform.get(), cafe.seats().PcPos[0].get());
    ASSERT_TRUE(cafe.RunUntil([&] { return second->customerCashierTable; }, 20));
    cafe.world.RunFor(1.0);
    EXPECT_FALSE(second->isWaiting);
    EXPECT_FALSE(cafe.arrivals().WaitingCustomer);
    EXPECT_EQ(cafe.seats().PcPos[0]->GetComponent<AssignCustomerNavmesh>()->customerNavmesh.get(), second.get());
    EXPECT_TRUE(second->gameObject().GetChild(5)->activeSelf());
}

TEST(CustomerWalk, AFreedSeatGoesStraightToTheWaitingCustomerWithoutAFreeMoment) {
    CustomerCafe cafe(Served());
    Ref<CustomerNavmesh> first(cafe.LetIn());
    cafe.world.RunFrames(1);
    Ref<CustomerNavmesh> second(cafe.LetIn());
    cafe.world.RunFrames(1);
    ASSERT_TRUE(cafe.RunUntil([&] { return first->customerCashierTable; }, 20));
    first->HelperStartTimer();
    bool handed = false;
    for (int f = 0; f < 60 * 8 && !handed; ++f) {
        cafe.world.RunFrames(1);
        ASSERT_TRUE(cafe.seats().ReservedComputer[0]) << "seat 0 free at frame " << f;
        if (first->cashCollect) {
            handed = true;
            EXPECT_FALSE(second->isWaiting);
            EXPECT_FALSE(cafe.arrivals().WaitingCustomer);
            EXPECT_EQ(second->computerTransform.get(), cafe.seats().PcPos[0].get());
            EXPECT_EQ(second->comp->ComId, 1);
        }
    }
    ASSERT_TRUE(handed);
    // The former waiting customer walks to the seat its predecessor is still
    // leaving, sits down and can be started.
    ASSERT_TRUE(cafe.RunUntil([&] { return second->customerCashierTable; }, 20));
    EXPECT_TRUE(first->computerTransform == cafe.arrivals().cashCollectPositions[0]);
}

TEST(CustomerWalk, DoorsOpenAtACustomersTouchAndCloseBehindIt) {
    CustomerCafe cafe(Served());
    GameObject* door = cafe.world.scene().Find("Cafe/AreaOne/Doors/EntranceDoor");
    ASSERT_NE(door, nullptr);
    Animator& animator = *door->GetComponent<Animator>();
    EXPECT_FALSE(animator.enabled());
    Ref<CustomerNavmesh> c(cafe.LetIn());
    ASSERT_TRUE(cafe.RunUntil([&] { return animator.currentState() == "Door"; }, 10)) << "never opened";
    EXPECT_TRUE(animator.enabled());
    ASSERT_TRUE(cafe.RunUntil([&] { return animator.currentState() == "DoorClose"; }, 10)) << "never closed";
}

TEST(CustomerWalk, AScoreAbove500IsNotedOnceAsFastPlay) {
    for (int score : {500, 501}) {
        CustomerCafe cafe(Served({{keys::Score, score}}));
        cafe.LetIn();
        cafe.world.RunFrames(3);
        EXPECT_EQ(cafe.Pref(keys::ReachCoinFast), score > 500 ? 1 : 0) << "score " << score;
    }
}
