/*
 * Checks when a routine's coroutine frame is freed: on return, when its object is destroyed or
 * deactivated, and when the world closes. FrameAlive counts the frames still held, and the
 * scheduler's own counts must agree with it. Deactivating frees waiting routines at once, while
 * destroying leaves them until the end of the frame, so the tests run one more frame after Destroy
 * before they expect zero. State that must be read after a component has gone lives in the test
 * and is reached through pointers.
 */
#include <gtest/gtest.h>

#include "RoutineProbe.h"
#include "platform/routine/RoutineScheduler.h"

using namespace lc;
using lc::test::FrameAlive;
using lc::test::Stepper;

namespace {

// Starts a fresh loop each time it becomes active, like a looping sprite.
struct Looper : Component {
    int turns = 0;
    // Reactivation calls this again, so a loop that survived deactivation would run beside the new
    // one and turns would grow too fast.
    void OnEnable() override { StartRoutine(Loop()); }
    Routine Loop() {
        FrameAlive alive;
        // Has no exit of its own. It ends when its object does.
        for (;;) {
            co_await Wait(0.1f);
            ++turns;
        }
    }
};

// Hides or removes its own object in the middle of a step.
struct SelfEnder : Component {
    // Chooses between the two ways to end: true destroys the object, false deactivates it.
    bool destroy = false;
    // Outside the component, which may be gone.
    int* afterEnd = nullptr;
    // Must stay zero, since the routine may not resume after its object has ended.
    int* afterWait = nullptr;
    Routine EndSelf() {
        FrameAlive alive;
        co_await Wait(0.1f);
        if (destroy)
            gameObject().scene().Destroy(gameObject());
        else
            gameObject().SetActive(false);
        ++*afterEnd;  // the step runs on to its next wait
        // A deactivated object's routine is freed on reaching this wait. A destroyed object's is
        // freed at the latest when the frame ends.
        co_await NextFrame();
        ++*afterWait;
    }
};

RoutineScheduler& Scheduler(World& w) { return w.System<RoutineScheduler>(); }

}  // namespace

TEST(RoutineLifetime, ReturningFreesTheFrame) {
    World w;
    auto& s = w.scene().CreateObject("Player").AddComponent<Stepper>();
    StartRoutine(s.WaitOnce(0.1f));
    EXPECT_EQ(FrameAlive::count, 1);
    w.RunFrames(6);
    // One entry from the start and one after the wait, so the routine ran to its end and was not
    // cut off.
    EXPECT_EQ(s.stepFrames.size(), 2u);
    EXPECT_EQ(FrameAlive::count, 0);
    EXPECT_EQ(Scheduler(w).runningCount(), 0u);
}

TEST(RoutineLifetime, DestroyingTheObjectOrAParentEndsItsRoutines) {
    for (bool destroyParent : {false, true}) {
        SCOPED_TRACE(destroyParent ? "parent" : "object");
        World w;
        GameObject& desk = w.scene().CreateObject("Desk");
        GameObject& slot = w.scene().CreateObject("Slot", &desk);
        auto& s = slot.AddComponent<Stepper>();
        StartRoutine(s.Forever(0.1f));
        StartRoutine(s.WaitOnce(0.1f));
        // Stops at frame 3, before either routine is due in frame 6, so both are still waiting
        // when the object goes.
        w.RunFrames(3);
        w.scene().Destroy(destroyParent ? desk : slot);
        EXPECT_EQ(FrameAlive::count, 2) << "frames stay until the end of the frame";
        w.RunFrames(1);
        EXPECT_EQ(FrameAlive::count, 0);
        EXPECT_EQ(Scheduler(w).runningCount(), 0u);
    }
}

TEST(RoutineLifetime, RoutineOfAnObjectDestroyedThisFrameDoesNotResumeAgain) {
    World w;
    struct DestroyInUpdate : Component {
        GameObject* victim = nullptr;
        std::int64_t inFrame = 0;
        // Runs before routines resume in the same frame, so the coin is already marked for
        // destruction when its routine falls due.
        void Update() override {
            if (world().clock().frameCount == inFrame) world().scene().Destroy(*victim);
        }
    };
    GameObject& coin = w.scene().CreateObject("Coin");
    auto& s = coin.AddComponent<Stepper>();
    auto& d = w.scene().CreateObject("Killer").AddComponent<DestroyInUpdate>();
    d.victim = &coin;
    d.inFrame = 6;  // the frame in which the routine would step again
    StartRoutine(s.Forever(0.1f));
    w.RunFrames(6);
    // The Stepper goes with the coin, so the test reads the counts and not its stepFrames.
    EXPECT_EQ(FrameAlive::count, 0);
    EXPECT_EQ(Scheduler(w).runningCount(), 0u);
}

TEST(RoutineLifetime, DeactivationEndsRoutinesForGoodAndAtOnce) {
    World w;
    GameObject& area = w.scene().CreateObject("Area");
    GameObject& pad = w.scene().CreateObject("Pad", &area);
    auto& s = pad.AddComponent<Stepper>();
    StartRoutine(s.Forever(0.1f));
    w.RunFrames(6);
    // Steps in frames 0 and 6.
    ASSERT_EQ(s.stepFrames.size(), 2u);
    // Deactivates the parent, not the object that owns the routine: being inactive through a
    // parent ends routines as well.
    area.SetActive(false);
    EXPECT_EQ(FrameAlive::count, 0);
    EXPECT_EQ(Scheduler(w).RunningOn(pad), 0u);
    w.RunFrames(12);
    area.SetActive(true);
    // Long enough for five more steps if the loop had merely been paused.
    w.RunFrames(30);
    EXPECT_EQ(s.stepFrames.size(), 2u) << "an ended routine came back";
}

TEST(RoutineLifetime, ReactivationStartsOnlyTheNewLoop) {
    World w;
    GameObject& gif = w.scene().CreateObject("Gif");
    auto& l = gif.AddComponent<Looper>();
    w.RunFrames(3);
    gif.SetActive(false);
    gif.SetActive(true);  // same frame: OnEnable starts a second loop
    EXPECT_EQ(FrameAlive::count, 1);
    EXPECT_EQ(Scheduler(w).RunningOn(gif), 1u);
    w.RunFrames(6);  // 0.1 s from the restart
    // The new loop started in frame 3 and turns in frame 9. The first loop, had it lived, would
    // have turned in frame 6 and made this 2.
    EXPECT_EQ(l.turns, 1);
    gif.SetActive(false);
    EXPECT_EQ(FrameAlive::count, 0);
}

TEST(RoutineLifetime, RoutineOnAnInactiveOrDyingObjectNeverRuns) {
    enum class Case { Inactive, InactiveParent, DestroyedThisFrame };
    for (Case c : {Case::Inactive, Case::InactiveParent, Case::DestroyedThisFrame}) {
        SCOPED_TRACE(static_cast<int>(c));
        World w;
        GameObject& parent = w.scene().CreateObject("Parent");
        GameObject& o = w.scene().CreateObject("Object", &parent);
        auto& s = o.AddComponent<Stepper>();
        if (c == Case::Inactive) o.SetActive(false);
        if (c == Case::InactiveParent) parent.SetActive(false);
        if (c == Case::DestroyedThisFrame) w.scene().Destroy(o);
        // The first step normally runs inside this call. Here even that must not happen, so
        // stepFrames stays empty.
        StartRoutine(s.WaitOnce(0.0f));
        EXPECT_TRUE(s.stepFrames.empty());
        EXPECT_EQ(FrameAlive::count, 0);
        EXPECT_EQ(Scheduler(w).runningCount(), 0u);
    }
}

TEST(RoutineLifetime, DisablingTheComponentKeepsItsRoutinesRunning) {
    World w;
    auto& s = w.scene().CreateObject("Player").AddComponent<Stepper>();
    StartRoutine(s.Forever(0.1f));
    // Routines depend on the object being active, not on the component being enabled.
    s.SetEnabled(false);
    w.RunFrames(12);
    // Steps in frames 0, 6 and 12.
    EXPECT_EQ(s.stepFrames.size(), 3u);
    w.scene().Destroy(s.gameObject());
    w.RunFrames(1);
    EXPECT_EQ(FrameAlive::count, 0);
}

TEST(RoutineLifetime, EndingItsOwnObjectFinishesTheStepThenEnds) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        World w;
        GameObject& note = w.scene().CreateObject("Banknote");
        auto& e = note.AddComponent<SelfEnder>();
        // Locals of the test, so they can be read after the component has been destroyed.
        int afterEnd = 0, afterWait = 0;
        e.destroy = destroy;
        e.afterEnd = &afterEnd;
        e.afterWait = &afterWait;
        StartRoutine(e.EndSelf());
        w.RunFrames(6);
        EXPECT_EQ(afterEnd, 1);
        EXPECT_EQ(FrameAlive::count, 0) << "freed at its next wait, or at the end of the frame";
        EXPECT_EQ(Scheduler(w).runningCount(), 0u);
        // After a destroy the reference no longer names a live object, so only the deactivated one
        // is switched on again.
        if (!destroy) note.SetActive(true);
        // NextFrame would have resumed in frame 7. Three frames leave room for that to show.
        w.RunFrames(3);
        EXPECT_EQ(afterWait, 0);
    }
}

TEST(RoutineLifetime, WorldTeardownFreesWaitingFrames) {
    {
        // The inner scope destroys the world while both routines are still waiting, far short of
        // their one and five seconds.
        World w;
        auto& s = w.scene().CreateObject("Player").AddComponent<Stepper>();
        StartRoutine(s.Forever(1.0f));
        StartRoutine(s.WaitOnce(5.0f));
        w.RunFrames(2);
        EXPECT_EQ(FrameAlive::count, 2);
    }
    EXPECT_EQ(FrameAlive::count, 0);
}

namespace {

// A routine whose frame keeps a reference into its component, as a guard
// that lowers a flag of the component when the routine ends.
struct FlagKeeper : Component {
    bool running = false;
    bool* componentGone = nullptr;
    bool* endedAfterTheComponent = nullptr;
    // Tells the test that the component has gone. Both outside pointers must be set before Hold
    // starts or the component is destroyed.
    ~FlagKeeper() override { *componentGone = true; }
    // Reads the outside flags through its own copies: the component may be
    // gone when it ends, which is the fault this looks for.
    struct Raised {
        FlagKeeper& owner;
        bool* gone;
        bool* endedAfter;
        explicit Raised(FlagKeeper& o) : owner(o), gone(o.componentGone), endedAfter(o.endedAfterTheComponent) {
            owner.running = true;
        }
        // Records which of the two went first, and touches the owner only while it still exists.
        ~Raised() {
            *endedAfter = *gone;
            if (!*gone) owner.running = false;
        }
    };
    Routine Hold() {
        // Lives in the coroutine frame, so its destructor runs when the frame is freed, even
        // though the wait is never finished.
        Raised raised(*this);
        co_await Wait(60.0f);
    }
};

}  // namespace

TEST(RoutineLifetime, AWorldClosingMidRoutineEndsTheRoutineBeforeItsComponent) {
    bool componentGone = false;
    // Starts as true, the failing value, so the test passes only if the guard's destructor really
    // ran and wrote false.
    bool endedAfterTheComponent = true;
    {
        World w;
        auto& keeper = w.scene().CreateObject("Keeper").AddComponent<FlagKeeper>();
        keeper.componentGone = &componentGone;
        keeper.endedAfterTheComponent = &endedAfterTheComponent;
        // Names the component as owner, though Hold is one of its own methods.
        StartRoutine(keeper, keeper.Hold());
        w.RunFrames(2);
        ASSERT_TRUE(keeper.running);
    }
    EXPECT_TRUE(componentGone);
    EXPECT_FALSE(endedAfterTheComponent) << "the routine's frame outlived the component it points into";
}
