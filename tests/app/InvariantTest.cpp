// The rules of --check: each catches the fault it is for, and none fires on
// a cafe where all is well.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/check/InvariantChecker.h"
#include "app/check/NobodyStandsStill.h"
#include "app/check/OneWaitingCustomer.h"
#include "app/check/SavedProgressMovesForward.h"
#include "app/check/ScoreMovesByNamedAmounts.h"
#include "app/check/SeatsHeldOnce.h"
#include "app/check/UnpaidCountMatchesCash.h"
#include "customers/Computer.h"
#include "customers/ComputerManagement.h"
#include "customers/CustomerManager.h"
#include "customers/CustomerNavmesh.h"
#include "platform/loop/World.h"
#include "platform/prefs/PrefStore.h"
#include "staff/Helper.h"
#include "state/GameEvents.h"
#include "state/SaveKeys.h"
#include "support/TestSupport.h"

using namespace lc;

namespace {

// A cafe laid out by hand, its people's records set as the game would set
// them; no frame runs, so nothing of the game changes them behind the test.
struct Cafe {
    World world;
    Scene& scene = world.scene();
    ComputerManagement& seats = scene.CreateObject("Seats").AddComponent<ComputerManagement>();
    CustomerManager& arrivals = scene.CreateObject("Arrivals").AddComponent<CustomerManager>();
    std::vector<Computer*> computers;

    Cafe() {
        for (int i = 0; i < 3; ++i) {
            Computer& c = scene.CreateObject("Computer", &seats.gameObject()).AddComponent<Computer>();
            c.ComId = i + 1;
            computers.push_back(&c);
        }
        seats.ReservedComputer = {false, false, false};
    }
    // A customer as it comes in: its parts, with the cash bundle at child 2.
    CustomerNavmesh& Customer(const std::string& name) {
        GameObject& o = scene.CreateObject(name);
        o.tag = "Customer";
        for (const char* part : {"Body", "Head", "Cash", "Timer"}) scene.CreateObject(part, &o);
        ++arrivals.CustomerQueForCash;
        return o.AddComponent<CustomerNavmesh>();
    }
    void Seat(CustomerNavmesh& c, int seat) {
        seats.ReservedComputer[static_cast<std::size_t>(seat)] = true;
        c.comp = computers[static_cast<std::size_t>(seat)];
        c.computerTransform = &computers[static_cast<std::size_t>(seat)]->gameObject();
    }
    void TakeCash(CustomerNavmesh& c) {
        c.gameObject().GetChild(2)->SetParent(nullptr);
        --arrivals.CustomerQueForCash;
    }
    // The clock moves on by `seconds` of game time, with no frame run.
    void Wait(double seconds) { world.clock().time += seconds; }
};

std::string Breach(InvariantRule& rule, World& world) {
    auto b = rule.Check(world);
    if (!b) return "";
    std::string text = b->what;
    for (const auto& o : b->objects) text += " | " + o;
    return text;
}

}  // namespace

TEST(Invariants, ASoundCafeBreaksNoRule) {
    Cafe cafe;
    CustomerNavmesh& a = cafe.Customer("A");
    CustomerNavmesh& b = cafe.Customer("B");
    CustomerNavmesh& c = cafe.Customer("C");
    cafe.Seat(a, 0);
    cafe.Seat(b, 2);
    c.isWaiting = true;
    c.computerTransform = &cafe.scene.CreateObject("Waiting spot");
    cafe.arrivals.WaitingCustomer = &c;
    InvariantChecker checker(cafe.world, InvariantChecker::CafeRules());
    checker.Listen();
    for (int minute = 0; minute < 3; ++minute) {
        EXPECT_FALSE(checker.AfterFrame()) << checker.AfterFrame()->Message();
        cafe.Wait(61);  // all three stand where they are heading: a reason to stand
    }
    // b's play time ends: it carries its cash to the desk and its seat is free.
    b.cashCollect = true;
    cafe.seats.ReservedComputer[2] = false;
    PrefStore& store = cafe.world.services().Get<PrefStore>();
    store.SetInt(keys::Score, 170);
    cafe.world.services().Get<GameEvents>().Payment(170, 170);
    store.SetInt(keys::HelperCount, 1);
    EXPECT_FALSE(checker.AfterFrame());
    cafe.TakeCash(b);
    EXPECT_FALSE(checker.AfterFrame());
}

TEST(Invariants, SeatsAreHeldByExactlyOneCustomer) {
    struct Case {
        const char* fault;
        std::function<void(Cafe&)> make;
        std::string breach;
    };
    const std::vector<Case> cases = {
        {"a reserved seat nobody holds",
         [](Cafe& c) { c.seats.ReservedComputer[1] = true; },
         "seat 1 (reserved) is held by 0 customers | Seats/Computer#1"},
        {"two customers on one seat",
         [](Cafe& c) {
             c.Seat(c.Customer("A"), 0);
             c.Seat(c.Customer("B"), 0);
         },
         "seat 0 (reserved) is held by 2 customers | Seats/Computer | A | B"},
        {"a free seat still held",
         [](Cafe& c) {
             c.Seat(c.Customer("A"), 2);
             c.seats.ReservedComputer[2] = false;
         },
         "seat 2 (free) is held by 1 customers | Seats/Computer#2 | A"},
    };
    for (const Case& k : cases) {
        Cafe cafe;
        k.make(cafe);
        SeatsHeldOnce rule;
        EXPECT_EQ(Breach(rule, cafe.world), k.breach) << k.fault;
    }
}

TEST(Invariants, AtMostOneCustomerWaitsAndItIsTheOneTheManagerKnows) {
    {
        Cafe cafe;
        cafe.Customer("A").isWaiting = true;
        cafe.Customer("B").isWaiting = true;
        OneWaitingCustomer rule;
        EXPECT_EQ(Breach(rule, cafe.world), "2 customers wait for a seat | A | B");
    }
    {
        Cafe cafe;
        CustomerNavmesh& a = cafe.Customer("A");
        cafe.Seat(a, 0);
        cafe.arrivals.WaitingCustomer = &a;
        OneWaitingCustomer rule;
        EXPECT_EQ(Breach(rule, cafe.world),
                  "the arrivals manager's waiting customer does not wait for a seat | Arrivals | A");
    }
}

TEST(Invariants, TheUnpaidCountFollowsTheCashCustomersCarry) {
    Cafe cafe;
    CustomerNavmesh& a = cafe.Customer("A");
    cafe.Customer("B");
    UnpaidCountMatchesCash rule;
    EXPECT_EQ(Breach(rule, cafe.world), "");
    // The cash is taken but the count is not lowered.
    a.gameObject().GetChild(2)->SetParent(nullptr);
    EXPECT_EQ(Breach(rule, cafe.world), "the desk counts 2 unpaid customers but 1 carry their cash | Arrivals | B");
    --cafe.arrivals.CustomerQueForCash;
    EXPECT_EQ(Breach(rule, cafe.world), "");
    // The count lowered twice for one customer.
    --cafe.arrivals.CustomerQueForCash;
    EXPECT_EQ(Breach(rule, cafe.world), "the desk counts 0 unpaid customers but 1 carry their cash | Arrivals | B");
}

TEST(Invariants, SavedProgressNeverMovesBack) {
    for (std::string_view key : SavedProgressMovesForward::kForwardKeys) {
        World world;
        PrefStore& store = world.services().Get<PrefStore>();
        SavedProgressMovesForward rule;
        store.SetInt(key, 2);
        EXPECT_EQ(Breach(rule, world), "");
        store.SetInt(key, 3);
        EXPECT_EQ(Breach(rule, world), "");
        store.SetInt(key, 1);
        EXPECT_EQ(Breach(rule, world), "saved \"" + std::string(key) + "\" went back from 3 to 1");
    }
    // The score and the prices left to pay fall as the player spends.
    World world;
    SavedProgressMovesForward rule;
    PrefStore& store = world.services().Get<PrefStore>();
    store.SetInt(keys::Score, 500);
    store.SetInt(keys::ComputerBuyPrice, 150);
    EXPECT_EQ(Breach(rule, world), "");
    store.SetInt(keys::Score, 490);
    store.SetInt(keys::ComputerBuyPrice, 140);
    EXPECT_EQ(Breach(rule, world), "");
}

TEST(Invariants, TheScoreMovesOnlyByNamedAmounts) {
    World world;
    PrefStore& store = world.services().Get<PrefStore>();
    GameEvents& events = world.services().Get<GameEvents>();
    ScoreMovesByNamedAmounts rule;
    rule.Check(world);
    auto frame = [&](int score, std::function<void()> tell) {
        store.SetInt(keys::Score, score);
        if (tell) tell();
        // What the checker passes on of the events posted in the frame.
        return Breach(rule, world);
    };
    events.Listen([&](const GameEvent& e) { rule.Heard(e); });
    EXPECT_EQ(frame(170, [&] { events.Payment(170, 170); }), "");
    EXPECT_EQ(frame(160, [&] { events.ScoreChange("drain step", -10); }), "");
    EXPECT_EQ(frame(160, [&] { events.Payment(90, 0); }), "") << "a payment onto the pile moves no score";
    EXPECT_EQ(frame(500, {}), "the score went from 160 to 500 (+340) but the game named +0");
    EXPECT_EQ(frame(400, [&] { events.Purchase("Cashier", 1000, -1000); }),
              "the score went from 500 to 400 (-100) but the game named -1000; purchase of Cashier -1000");
}

TEST(Invariants, NobodyStandsStillAwayFromWhereItIsHeading) {
    Cafe cafe;
    CustomerNavmesh& stuck = cafe.Customer("Stuck");
    cafe.Seat(stuck, 0);
    stuck.transform().SetPosition(Vec3(5, 0, 0));
    Helper& idle = cafe.scene.CreateObject("Idle helper").AddComponent<Helper>();
    idle.helperTrasformPosition = &cafe.scene.CreateObject("Post");
    NobodyStandsStill rule;
    EXPECT_EQ(Breach(rule, cafe.world), "");
    cafe.Wait(59);
    EXPECT_EQ(Breach(rule, cafe.world), "");
    // It moves a little, so the minute starts again.
    stuck.transform().SetPosition(Vec3(5, 0, 0.5f));
    cafe.Wait(59);
    EXPECT_EQ(Breach(rule, cafe.world), "");
    cafe.Wait(2);
    EXPECT_EQ(Breach(rule, cafe.world), "");
    cafe.Wait(59.5);
    EXPECT_EQ(Breach(rule, cafe.world), "stood still for 61.5 s, 5.0 m short of where it is heading | Stuck | Seats/Computer");

    // A helper resting at its post for minutes, then sent to a seat far
    // away: its minute starts when it is sent.
    cafe.Wait(200);
    Breach(rule, cafe.world);
    idle.busy = true;
    idle.computerTransform = &cafe.computers[1]->gameObject();
    cafe.computers[1]->transform().SetPosition(Vec3(0, 0, 9));
    stuck.transform().SetPosition(Vec3(0, 0, 0));  // the customer got to its seat meanwhile
    EXPECT_EQ(Breach(rule, cafe.world), "");
    cafe.Wait(59);
    EXPECT_EQ(Breach(rule, cafe.world), "");
    cafe.Wait(2);
    EXPECT_EQ(Breach(rule, cafe.world), "stood still for 61.0 s, 9.0 m short of where it is heading | Idle helper | Seats/Computer#1");

    // A helper sent to nowhere.
    Cafe other;
    Helper& lost = other.scene.CreateObject("Lost helper").AddComponent<Helper>();
    lost.busy = true;
    NobodyStandsStill again;
    again.Check(other.world);
    other.Wait(60.5);
    EXPECT_EQ(Breach(again, other.world), "stood still for 60.5 s with nowhere to go | Lost helper");
}

TEST(Invariants, ABrokenRuleStopsTheGameWithStatus3AndItsDump) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("lost-helper-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string dump = (dir / "dump.json").string();
    const std::string save = (dir / "save.db").string();
    const lc::test::ProgramRun run = lc::test::RunGameProgram(
        "--headless --check --seconds 120 --scene " + lc::test::Fixture("scenes/check_lost_helper.json") +
        " --save " + save + " --dump-state " + dump);
    const std::string& output = run.output;
    EXPECT_EQ(run.code, 3) << output;
    // Stopped just past a minute of standing, not at the end of the two.
    EXPECT_EQ(output,
              "lancafe: check failed at frame 3601 (game time 1:00.017): nobody stands still without a reason: "
              "stood still for 60.0 s with nowhere to go\n  Lost helper\n");
    std::ifstream in(dump);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"Lost helper\""), std::string::npos) << "no dump written";
    std::filesystem::remove_all(dir);
}
