// Sending helpers to customers who sit waiting for their play time, the
// helper's contact that starts it, and the turn back to the post.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/AssignCustomerNavmesh.h"
#include "customers/ComputerManagement.h"
#include "customers/CustomerNavmesh.h"
#include "platform/anim/Animator.h"
#include "platform/log/LogService.h"
#include "platform/loop/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/sceneio/SceneLoader.h"
#include "staff/Helper.h"
#include "staff/HelperManager.h"
#include "support/TestSupport.h"

using namespace lc;

namespace {

constexpr int kSeats = 5;

struct Staff {
    World world;

    // `shown` helpers of the three are bought.
    explicit Staff(int shown = 3) {
        world.MakeCurrent();
        world.services().Get<LogService>().SetEcho(false);
        LoadSceneFile(world, test::Fixture("scenes/helpers.json"));
        for (int i = shown; i < 3; ++i) HelperObject(i).SetActive(false);
        world.RunFrames(1);
    }
    GameObject& HelperObject(int i) { return *world.scene().Find("Helper" + std::to_string(i)); }
    Helper& H(int i) { return *HelperObject(i).GetComponent<Helper>(); }
    GameObject& Spot(int seat) { return *world.scene().Find("Spots/Seat" + std::to_string(seat)); }
    HelperManager& manager() { return *HelperManager::instance; }

    // A customer as the seat keeps it: linked on its seat spot, the seat
    // reserved, standing where `at` says. Its own steps stay off: the test
    // sets what the customer's journey would have set.
    CustomerNavmesh& Customer(int seat, bool seated = true) { return CustomerAt(seat, Spot(seat).transform.position(), seated); }
    CustomerNavmesh& CustomerAt(int seat, const Vec3& at, bool seated = true) {
        Scene& scene = world.scene();
        GameObject& o = scene.CreateObject("Customer" + std::to_string(seat));
        o.tag = "Customer";
        o.transform.SetPosition(at);
        for (int child = 0; child < 6; ++child) scene.CreateObject("Part").SetParent(&o, false);
        o.AddComponent<CapsuleCollider>();
        auto& c = o.AddComponent<CustomerNavmesh>();
        c.SetEnabled(false);
        c.customerCashierTable = seated;
        Spot(seat).GetComponent<AssignCustomerNavmesh>()->customerNavmesh = &c;
        ComputerManagement::instance->ReservedComputer.at(static_cast<std::size_t>(seat)) = true;
        return c;
    }
    std::string State(int i) { return HelperObject(i).GetComponent<Animator>()->currentState(); }
};

}  // namespace

TEST(HelperAssign, ASentHelperAndItsCustomerKnowEachOther) {
    Staff staff;
    CustomerNavmesh& c = staff.Customer(2);
    staff.world.RunFrames(1);
    Helper& h = staff.H(0);
    EXPECT_TRUE(h.busy && h.isHelperDetectTimer && h.Starting);
    EXPECT_EQ(h.customer.get(), &c);
    EXPECT_EQ(h.computerTransform.get(), &staff.Spot(2));
    EXPECT_EQ(staff.State(0), "Customer1_Walk");
    EXPECT_TRUE(c.isHelperAssign);
    EXPECT_EQ(c.myHelper.get(), &h);
    EXPECT_EQ(c.helperID, h.helperID);
    EXPECT_EQ(staff.manager().seatCursor(), 3);
    EXPECT_FALSE(staff.H(1).busy) << "one helper a customer";
    staff.world.RunFrames(5);
    EXPECT_FALSE(staff.H(1).busy);
}

TEST(HelperAssign, TheCursorSeatFirstThenTheLowestWaitingSeats) {
    struct Case {
        const char* name;
        int shown;               // helpers bought
        int cursorFrom;          // a seat served first to put the cursor after it (-1: none)
        std::vector<int> waiting;
        std::vector<int> sentTo;  // per helper 0, 1, 2: the seat it goes to (-1: none)
        int cursor;
    };
    const Case cases[] = {
        {"no helper bought", 0, -1, {1}, {-1, -1, -1}, 0},
        {"two waiting, two helpers, one frame", 2, -1, {1, 4}, {1, 4, -1}, 0},
        {"three waiting, two helpers: the lowest two", 2, -1, {1, 2, 3}, {1, 2, -1}, 3},
        {"the cursor's seat is served alone in its frame", 2, -1, {0, 2, 3}, {0, -1, -1}, 1},
        {"the cursor's seat before a lower one", 1, 3, {4, 0}, {4, -1, -1}, 0},
        {"the cursor's seat waits for a helper, the others wait too", 0, -1, {2}, {-1, -1, -1}, 0},
        {"after the last seat the cursor goes back to 0", 1, -1, {4}, {4, -1, -1}, 0},
        {"the cursor's seat empty: the others from the lowest", 2, 1, {3, 0}, {0, 3, -1}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Staff staff(c.shown);
        if (c.cursorFrom >= 0) {
            // A helper served this seat already and is on its way back.
            staff.HelperObject(2).SetActive(true);
            staff.Customer(c.cursorFrom).isPlayerDetectForTimer = false;
            staff.world.RunFrames(1);
            ASSERT_EQ(staff.manager().seatCursor(), c.cursorFrom + 1);
            staff.H(0).busy = staff.H(1).busy = false;
            staff.H(2).busy = true;
            staff.Spot(c.cursorFrom).GetComponent<AssignCustomerNavmesh>()->customerNavmesh = nullptr;
            for (int i = 0; i < 2; ++i) staff.H(i).customer = nullptr;
        }
        for (int seat : c.waiting) staff.Customer(seat);
        staff.world.RunFrames(1);
        for (int i = 0; i < 2; ++i) {
            const Helper& h = staff.H(i);
            if (c.sentTo[i] < 0) {
                EXPECT_FALSE(h.busy && h.customer) << "helper " << i;
            } else {
                EXPECT_EQ(h.computerTransform.get(), &staff.Spot(c.sentTo[i])) << "helper " << i;
            }
        }
        EXPECT_EQ(staff.manager().seatCursor(), c.cursor);
    }
}

TEST(HelperAssign, SeatsThatDoNotWaitForAHelperAreSkipped) {
    struct Case {
        const char* name;
        void (*make)(Staff&);
    };
    const Case cases[] = {
        {"its customer has left",
         [](Staff& s) {
             s.world.scene().Destroy(s.Customer(1).gameObject());
             s.world.scene().FlushDestroyed();
         }},
        {"the seat is not reserved", [](Staff& s) { s.Customer(1); ComputerManagement::instance->ReservedComputer[1] = false; }},
        {"a helper is already on the way", [](Staff& s) { s.Customer(1).isHelperAssign = true; }},
        {"still walking to the seat", [](Staff& s) { s.Customer(1, false); }},
        {"its play time has begun", [](Staff& s) { s.Customer(1).isPlayerDetectForTimer = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Staff staff;
        c.make(staff);
        staff.world.RunFrames(2);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(staff.H(i).busy) << "helper " << i;
        EXPECT_EQ(staff.manager().seatCursor(), 0);
    }
}

TEST(HelperAssign, TouchingItsCustomerStartsThePlayTimeAndTheHelperGoesBackWhenTheFillEnds) {
    Staff staff(1);
    CustomerNavmesh& c = staff.Customer(1);
    staff.world.RunFrames(1);
    Helper& h = staff.H(0);
    ASSERT_TRUE(h.busy);
    staff.HelperObject(0).transform.SetPosition(staff.Spot(1).transform.position() + Vec3(0.3f, 0, 0));
    staff.world.RunFrames(2);
    EXPECT_TRUE(c.isPlayerDetectForTimer) << "the helper began the customer's play time";
    EXPECT_FALSE(c.isPlayer);
    EXPECT_EQ(h.computerTransform.get(), &staff.HelperObject(0)) << "it stops where it stands";
    EXPECT_TRUE(h.busy && h.isHelperDetectTimer);
    EXPECT_EQ(staff.State(0), "Customer1_Idle");

    staff.world.RunFor(1.9);
    EXPECT_TRUE(h.busy) << "busy through the 2 s fill";
    EXPECT_EQ(h.computerTransform.get(), &staff.HelperObject(0));
    staff.world.RunFor(0.2);
    EXPECT_FALSE(h.busy);
    EXPECT_EQ(h.computerTransform.get(), staff.world.scene().Find("Posts/Post0")) << "back to its post";
    EXPECT_FALSE(h.isHelperDetectTimer);
    EXPECT_EQ(staff.State(0), "Customer1_Walk");
}

// A helper sent to a customer whose volume it touches already (it stands at
// its post beside the seat, or walks back past it) gets no new contact: the
// continuing one must start the play time, or the helper stays busy there
// for good and no other helper is ever sent to that customer.
TEST(HelperAssign, AHelperAlreadyTouchingTheCustomerItIsSentToStartsItsPlayTime) {
    Staff staff(1);
    const Vec3 beside = staff.HelperObject(0).transform.position() + Vec3(0.4f, 0, 0);
    CustomerNavmesh& c = staff.CustomerAt(1, beside, false);
    staff.world.RunFor(0.5);
    EXPECT_FALSE(staff.H(0).busy);
    c.customerCashierTable = true;  // it sits down
    staff.world.RunFrames(3);
    EXPECT_TRUE(c.isHelperAssign);
    EXPECT_TRUE(c.isPlayerDetectForTimer) << "started on the contact that was already there";
    staff.world.RunFor(2.1);
    EXPECT_FALSE(staff.H(0).busy);
}

TEST(HelperAssign, WhenThePlayerStartsThePlayTimeFirstTheHelperTurnsBack) {
    Staff staff(1);
    CustomerNavmesh& c = staff.Customer(1);
    staff.world.RunFrames(1);
    Helper& h = staff.H(0);
    ASSERT_TRUE(h.busy);
    // The player walks into the customer: its play time starts, and half a
    // second later the customer lets the helper go.
    c.isPlayerDetectForTimer = true;
    c.isPlayer = true;
    staff.world.RunFor(0.5);
    EXPECT_EQ(h.computerTransform.get(), &staff.Spot(1)) << "still on its way";
    h.busy = false;
    staff.world.RunFrames(1);
    EXPECT_EQ(h.computerTransform.get(), staff.world.scene().Find("Posts/Post0"));
    EXPECT_FALSE(h.isHelperDetectTimer);
    // Reaching the customer on the way now does nothing.
    staff.HelperObject(0).transform.SetPosition(staff.Spot(1).transform.position());
    staff.world.RunFrames(3);
    EXPECT_FALSE(h.busy);
    EXPECT_TRUE(c.isPlayer);
    EXPECT_EQ(h.computerTransform.get(), staff.world.scene().Find("Posts/Post0"));
}

TEST(HelperAssign, WalkingBackPastSomeoneElsesCustomerDoesNothing) {
    Staff staff(2);
    CustomerNavmesh& other = staff.Customer(2);
    staff.world.RunFrames(1);
    ASSERT_EQ(other.myHelper.get(), &staff.H(0));
    CustomerNavmesh& nobodys = staff.Customer(3);
    nobodys.isHelperAssign = true;  // as if already taken care of, with no helper number
    for (CustomerNavmesh* c : {&other, &nobodys}) {
        staff.HelperObject(1).transform.SetPosition(c->gameObject().transform.position());
        staff.world.RunFrames(3);
        EXPECT_FALSE(c->isPlayerDetectForTimer) << c->gameObject().name;
        EXPECT_FALSE(staff.H(1).busy);
    }
}
