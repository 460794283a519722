/*
 * Fills worlds with looping routines, tweens and switching trees, and checks that the shared
 * counter gAllocations stands still once they have settled. The tests build their scene, run 60
 * frames so that first-time allocations fall outside the measurement, read the counter, run many
 * more frames and expect a difference of zero. Counters kept by the components are then checked as
 * well, because a scene in which nothing ran would also allocate nothing.
 */
#include <gtest/gtest.h>


#include "RoutineProbe.h"
#include "platform/tween/Tween.h"

#include "support/CountingAllocator.h"

using lc::test::gAllocations;

using namespace lc;

namespace {

struct Busy : Component {
    float AnimValue = 0;
    int Templaddus = 0;
    int steps = 0;
    // One coroutine frame lives for the whole test here, so what is measured is the suspending and
    // resuming, by scaled time, unscaled time and frame, rather than the creation of routines.
    Routine Loop(float seconds) {
        for (;;) {
            co_await Wait(seconds);
            co_await WaitUnscaled(seconds);
            co_await NextFrame();
            ++steps;
        }
    }
};

// A loop written as a chain: each turn starts the next as it ends, as a
// looping picture or a customer's next step does.
struct Relay : Component {
    int turns = 0;
    float seconds = 0;
    Routine Turn() {
        co_await Wait(seconds);
        ++turns;
        // The successor's coroutine frame is created while this one is still running, so at each
        // handover a chain holds two frames at once.
        StartRoutine(Turn());
    }
    Routine Nested() {
        co_await Wait(seconds);
        // The turn is counted inside the awaited Step, so a nested routine that never resumed its
        // child would leave turns at zero.
        co_await Step();
        StartRoutine(Nested());
    }
    Routine Step() {
        co_await NextFrame();
        ++turns;
    }
};

}  // namespace

TEST(SteadyFrame, RoutinesThatStartTheirSuccessorsAllocateNothing) {
    World w;
    std::vector<Relay*> relays;
    for (int i = 0; i < 40; ++i) {
        Relay& r = w.scene().CreateObject("Sign").AddComponent<Relay>();
        // Waits run from 0 to 0.04 s. Relays 0 and 1, the two checked below, wait 0 s and 0.01 s.
        r.seconds = 0.01f * static_cast<float>(i % 5);
        // Even indexes run the nested chain and odd ones the plain chain, which is why relays[0]
        // and relays[1] stand for one kind each.
        StartRoutine(i % 2 ? r.Turn() : r.Nested());
        relays.push_back(&r);
    }
    w.RunFrames(60);
    const long before = gAllocations.load();
    w.RunFrames(60 * 120);
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_GT(relays[1]->turns, 1000) << "the chains did not run";
    EXPECT_GT(relays[0]->turns, 1000) << "the nested chains did not run";
}

TEST(SteadyFrame, WaitingRoutinesAndRunningTweensAllocateNothing) {
    World w;
    std::vector<Busy*> busy;
    for (int i = 0; i < 50; ++i) {
        GameObject& o = w.scene().CreateObject("Customer");
        Busy& b = o.AddComponent<Busy>();
        busy.push_back(&b);
        // Waits from 0.05 s to 0.11 s spread the wake-ups over different frames.
        StartRoutine(b.Loop(0.05f + 0.01f * static_cast<float>(i % 7)));
        Tween::Move(o.transform, Vec3(10, 0, 0), 100.0f);
        Tween::Rotate(o.transform, Vec3(0, 90, 0), 100.0f).SetEase(Ease::Linear);
        Tween::Jump(o.transform, Vec3(0, 0, 10), 2.0f, 3, 100.0f).SetEase(Ease::OutBounce);
        Tween::Float(b, &Busy::AnimValue, 1.0f, 100.0f);
        Tween::Int(b, &Busy::Templaddus, 5000, 100.0f).SetUnscaled();
    }
    w.RunFrames(60);
    const long before = gAllocations.load();
    w.RunFrames(600);
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_GT(busy.front()->steps, 10) << "the routines did not run";
    EXPECT_GT(busy.front()->Templaddus, 0) << "the tweens did not run";
}

namespace {

// A light that blinks its tree on and off, and a lamp whose switching
// switches a second lamp from inside its own hooks.
struct Blinker : Component {
    GameObject* target = nullptr;
    int frames = 0;
    void Update() override {
        // Switches on frames 3, 6, 9 and so on, so the target goes dark and comes back once in six
        // frames.
        if (++frames % 3 == 0) target->SetActive(!target->activeSelf());
    }
};
struct Lamp : Component {
    GameObject* linked = nullptr;
    int enables = 0;
    void OnEnable() override {
        ++enables;
        if (linked) linked->SetActive(true);
    }
    void OnDisable() override {
        if (linked) linked->SetActive(false);
    }
};

}  // namespace

TEST(SteadyFrame, ShowingAndHidingTreesAllocatesNothing) {
    World w;
    std::vector<Lamp*> lamps;
    for (int i = 0; i < 20; ++i) {
        GameObject& sign = w.scene().CreateObject("Sign");
        GameObject& linked = w.scene().CreateObject("Linked");
        for (int k = 0; k < 6; ++k) {
            GameObject& bulb = w.scene().CreateObject("Bulb", &sign);
            Lamp& lamp = bulb.AddComponent<Lamp>();
            // Only the first bulb drives the linked object. The lamps on that object keep a null
            // link, so the chain of nested switches ends there.
            if (k == 0) lamp.linked = &linked;
            lamps.push_back(&lamp);
            linked.AddComponent<Lamp>();
        }
        // The blinker sits outside the tree it hides; on the sign itself it would stop updating
        // after the first switch off and never turn the sign on again.
        GameObject& control = w.scene().CreateObject("Switch");
        control.AddComponent<Blinker>().target = &sign;
    }
    w.RunFrames(60);
    const int enablesBefore = lamps.front()->enables;
    const long before = gAllocations.load();
    w.RunFrames(600);
    EXPECT_EQ(gAllocations.load() - before, 0);
    // 600 frames hold 200 switches, 100 of them back on, so 90 leaves a little slack.
    EXPECT_GE(lamps.front()->enables - enablesBefore, 90) << "the signs did not blink";
}

namespace {

// A banknote's flight to the pile: it ends with a call that captures
// references to both and starts the next flight.
struct Flyer : Component {
    Ref<Flyer> self;
    Ref<GameObject> pile;
    int landings = 0;
    void Fly() {
        self = this;
        // The side alternates with the count: flight 0 goes to -1, flight 1 to +1, so a flight
        // does not end where it began.
        const float x = landings % 2 ? 1.0f : -1.0f;
        Tween::Jump(transform(), Vec3(x, 0, 0), 0.5f, 1, 0.1f).OnComplete([me = self, at = pile] {
            // Either object may be gone by the time the tween ends; the captured references then
            // read empty and the chain stops.
            if (me && at) {
                ++me->landings;
                me->Fly();
            }
        });
    }
};

}  // namespace

TEST(SteadyFrame, TweensThatEndWithACallAllocateNothing) {
    World w;
    GameObject& pile = w.scene().CreateObject("Pile");
    std::vector<Flyer*> flyers;
    for (int i = 0; i < 30; ++i) {
        Flyer& f = w.scene().CreateObject("Banknote").AddComponent<Flyer>();
        f.pile = &pile;
        f.Fly();
        flyers.push_back(&f);
    }
    w.RunFrames(60);
    const long before = gAllocations.load();
    w.RunFrames(600);
    EXPECT_EQ(gAllocations.load() - before, 0);
    // The count includes the warm-up, so more than 50 landings must fit in 660 frames, about 13
    // frames a flight at most.
    EXPECT_GT(flyers.front()->landings, 50) << "the flights did not end";
}
