/*
 * Checks how routines start, await and end one another, with the frame number of each step as
 * evidence. The components below write "what frame" lines into a shared log, and FrameAlive counts
 * the coroutine frames still held. A test makes a world, points the component at its log, starts a
 * routine and runs frames at 60 a second. The expected logs then fix both the order of steps and
 * the frame each falls in, and a count back at zero shows that nothing leaked.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RoutineProbe.h"
#include "platform/routine/RoutineScheduler.h"

using namespace lc;
using lc::test::FrameAlive;

namespace {

// The log outlives the routines that write to it. The world pointer has to be set before the first
// Note, which reads the frame number from its clock.
struct Frames {
    std::vector<std::string> log;
    World* world = nullptr;
    void Note(const std::string& what) { log.push_back(what + " " + std::to_string(world->clock().frameCount)); }
};

// A routine that hands over to another: the cash pickup and its next pass,
// the arrival chain and its next link.
struct Chain : Component {
    Frames* frames = nullptr;
    int linksLeft = 0;

    Routine First() {
        FrameAlive alive;
        frames->Note("first");
        co_await Wait(0.25f);
        // Second runs up to its first wait inside this call, so its line comes before "first after
        // start". Nothing awaits it, and First ends without waiting for it.
        StartRoutine(Second());
        frames->Note("first after start");
    }
    Routine Second() {
        FrameAlive alive;
        frames->Note("second");
        co_await Wait(0.25f);
        frames->Note("second resumed");
    }
    // Each link waits, then starts the next link as a new routine.
    Routine Link() {
        FrameAlive alive;
        co_await Wait(0.0f);
        frames->Note("link");
        // The count drops before the test, so a start value of 100 gives 100 links. The old frame
        // is still held while the new link starts and is freed when this body returns.
        if (--linksLeft > 0) StartRoutine(Link());
    }
};

struct Nest : Component {
    Frames* frames = nullptr;
    Routine Parent() {
        FrameAlive alive;
        frames->Note("parent");
        // Parent stays suspended until Child has ended, including the Grandchild that Child
        // awaits.
        co_await Child(0.25f);
        frames->Note("parent after child");
        co_await Child(0.0f);
        frames->Note("parent done");
    }
    Routine Child(float seconds) {
        FrameAlive alive;
        frames->Note("child");
        co_await Wait(seconds);
        co_await Grandchild();
        frames->Note("child done");
    }
    Routine Grandchild() {
        FrameAlive alive;
        co_await NextFrame();
        frames->Note("grandchild");
    }
    // Awaits `depth` nested routines, each of which ends without waiting.
    Routine Deep(int depth, int& ends) {
        // Depth 0 awaits nothing and ends first, then each parent goes on. A nest of depth n
        // therefore adds n + 1 to ends.
        if (depth > 0) co_await Deep(depth - 1, ends);
        ++ends;
    }
    Routine NothingToWait() {
        // A default-made Routine has no coroutine behind it, so there is nothing to suspend for.
        co_await Routine();
        frames->Note("empty awaited");
    }
};

struct Thrower : Component {
    Routine Fail(float seconds) {
        FrameAlive alive;
        // With zero seconds the throw comes in the first step, inside StartRoutine. With a wait it
        // comes later, inside RunFrames.
        if (seconds > 0) co_await Wait(seconds);
        throw std::runtime_error("broken step");
    }
    Routine Outer() {
        FrameAlive alive;
        try {
            co_await Fail(0.1f);
        } catch (const std::runtime_error&) {
            caught = true;
        }
    }
    bool caught = false;
};

// Belongs to no component, so the caller has to name an owner when starting it.
Routine FreeRoutine(int& steps) {
    ++steps;
    co_await NextFrame();
    ++steps;
}

}  // namespace

TEST(RoutineComposition, StartedRoutineRunsAtOnceAndWaitsFromThen) {
    World w;
    Frames f{{}, &w};
    auto& c = w.scene().CreateObject("Player").AddComponent<Chain>();
    c.frames = &f;
    w.RunFrames(2);
    StartRoutine(c.First());
    w.RunFrames(40);
    // A quarter second is 15 frames: First starts in frame 2 and resumes in 17, and Second waits
    // from 17 to 32.
    EXPECT_EQ(f.log, (std::vector<std::string>{"first 2", "second 17", "first after start 17", "second resumed 32"}));
    EXPECT_EQ(FrameAlive::count, 0);
}

TEST(RoutineComposition, SelfRestartingChainKeepsOneFrameAlive) {
    World w;
    Frames f{{}, &w};
    auto& c = w.scene().CreateObject("Arrivals").AddComponent<Chain>();
    c.frames = &f;
    c.linksLeft = 100;
    StartRoutine(c.Link());
    for (int i = 0; i < 50; ++i) {
        w.RunFrames(1);
        // Checked after each frame: a finished link that kept its frame would make the count
        // climb.
        ASSERT_EQ(FrameAlive::count, 1);
    }
    // Wait(0) gives one link per frame.
    EXPECT_EQ(f.log.size(), 50u);
    EXPECT_EQ(f.log.back(), "link 50");
    // Fifty links are left and take fifty frames. The other ten show that the chain has stopped.
    w.RunFrames(60);
    EXPECT_EQ(FrameAlive::count, 0);
    EXPECT_EQ(w.System<RoutineScheduler>().runningCount(), 0u);
}

TEST(RoutineComposition, AwaitedRoutineRunsInsideItsParent) {
    World w;
    Frames f{{}, &w};
    auto& n = w.scene().CreateObject("Player").AddComponent<Nest>();
    n.frames = &f;
    StartRoutine(n.Parent());
    // Parent and Child have begun. Grandchild starts only after Child's wait.
    EXPECT_EQ(FrameAlive::count, 2);
    w.RunFrames(30);
    // Child's wait ends in frame 15 and Grandchild's NextFrame in 16, where control passes back up
    // to Parent and into the second Child without losing a frame. That one waits until 17, and its
    // Grandchild until 18.
    EXPECT_EQ(f.log, (std::vector<std::string>{"parent 0", "child 0", "grandchild 16", "child done 16",
                                               "parent after child 16", "child 16", "grandchild 18",
                                               "child done 18", "parent done 18"}));
    EXPECT_EQ(FrameAlive::count, 0);
    EXPECT_EQ(w.System<RoutineScheduler>().runningCount(), 0u);
}

// Each hand-over between nested routines returns to the scheduler first: a
// nest far deeper than the stack could hold as calls runs to its end.
TEST(RoutineComposition, DeepNestRunsWithoutGrowingTheStack) {
    World w;
    auto& n = w.scene().CreateObject("Player").AddComponent<Nest>();
    int ends = 0;
    StartRoutine(n.Deep(100000, ends));
    // All 100001 routines have ended before StartRoutine returns, so no frame needs to run.
    EXPECT_EQ(ends, 100001);
    EXPECT_EQ(w.System<RoutineScheduler>().runningCount(), 0u);
}

TEST(RoutineComposition, AwaitingAnEmptyRoutineGoesOnAtOnce) {
    World w;
    Frames f{{}, &w};
    auto& n = w.scene().CreateObject("Player").AddComponent<Nest>();
    n.frames = &f;
    StartRoutine(n.NothingToWait());
    EXPECT_EQ(f.log, (std::vector<std::string>{"empty awaited 0"}));
}

TEST(RoutineComposition, EndingTheParentFreesTheWholeNest) {
    World w;
    Frames f{{}, &w};
    GameObject& o = w.scene().CreateObject("Player");
    auto& n = o.AddComponent<Nest>();
    n.frames = &f;
    StartRoutine(n.Parent());
    w.RunFrames(15);  // the child's grandchild is waiting
    // Parent, Child and Grandchild, each suspended in the one below it or in its wait.
    EXPECT_EQ(FrameAlive::count, 3);
    o.SetActive(false);
    EXPECT_EQ(FrameAlive::count, 0);
    o.SetActive(true);
    w.RunFrames(30);
    EXPECT_EQ(f.log, (std::vector<std::string>{"parent 0", "child 0"}));
}

TEST(RoutineComposition, RoutineWithAnOwnerGivenByTheCaller) {
    World w;
    GameObject& o = w.scene().CreateObject("Coin");
    int steps = 0;
    EXPECT_THROW(StartRoutine(FreeRoutine(steps)), std::logic_error);
    // The refusal comes before the first step: making the Routine does not run its body.
    EXPECT_EQ(steps, 0);
    StartRoutine(o, FreeRoutine(steps));
    EXPECT_EQ(steps, 1);
    w.RunFrames(1);
    EXPECT_EQ(steps, 2);
}

TEST(RoutineComposition, ExceptionEndsTheRoutineAndReachesTheCaller) {
    World w;
    auto& t = w.scene().CreateObject("Broken").AddComponent<Thrower>();
    EXPECT_THROW(StartRoutine(t.Fail(0.0f)), std::runtime_error);
    EXPECT_EQ(FrameAlive::count, 0);

    StartRoutine(t.Fail(0.1f));
    // A tenth of a second is six frames, so five pass quietly and the sixth throws.
    w.RunFrames(5);
    EXPECT_THROW(w.RunFrames(1), std::runtime_error);
    EXPECT_EQ(FrameAlive::count, 0);
    EXPECT_EQ(w.System<RoutineScheduler>().runningCount(), 0u);

    // The same world is used again, so an exception that left RunFrames must not stop later
    // routines from running.
    StartRoutine(t.Outer());
    w.RunFrames(6);
    EXPECT_TRUE(t.caught) << "a nested routine's exception reaches the routine awaiting it";
    EXPECT_EQ(FrameAlive::count, 0);
}
