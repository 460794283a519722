/*
 * Drives Worlds through set amounts of time and counts the hooks their components receive. The
 * tests cover how frames at 60 per second share out physics steps of 0.02 s, the cap on steps in a
 * slow frame, and scaled and paused time. They also pin down when a component made during an
 * update starts, and how a resting one is skipped and brought back.
 */
#include <gtest/gtest.h>

#include "platform/loop/Time.h"
#include "platform/loop/World.h"

using namespace lc;

namespace {

class StepCounter : public Component {
public:
    int fixed = 0, frames = 0;
    std::vector<float> fixedDeltas;
    void FixedUpdate() override {
        ++fixed;
        // Inside a physics step Time::deltaTime() must give the fixed step, not the frame's time;
        // the first test checks each value kept here.
        fixedDeltas.push_back(Time::deltaTime());
    }
    void Update() override { ++frames; }
};

}  // namespace

TEST(WorldLoop, FiftyPhysicsStepsPerSecondAtSixtyFrames) {
    World w;
    auto& c = w.scene().CreateObject("C").AddComponent<StepCounter>();
    w.RunFor(1.0);
    EXPECT_EQ(w.clock().frameCount, 60);
    EXPECT_EQ(c.frames, 60);
    // 1 s / 0.02 s = 50 steps spread over 60 frames, so some frames run no step at all.
    EXPECT_EQ(c.fixed, 50);
    for (float d : c.fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
    w.RunFor(9.0);
    // Nine more seconds add 450 steps to the first 50. Time lost or gained in the accumulator
    // would show up here as a wrong total.
    EXPECT_EQ(c.fixed, 500);  // no drift over ten seconds
}

TEST(WorldLoop, SlowFrameIsCappedAndTimeScaleScalesSteps) {
    World w;
    auto& c = w.scene().CreateObject("C").AddComponent<StepCounter>();
    w.RunFrames(1);
    const int before = c.fixed;
    // One second would need about 50 steps of 0.02 s; the clock's limit decides how many run.
    w.Step(1.0f);  // a one-second hitch
    EXPECT_EQ(c.fixed - before, w.clock().maxFixedStepsPerFrame);

    World half;
    auto& h = half.scene().CreateObject("H").AddComponent<StepCounter>();
    half.clock().timeScale = 0.5f;
    half.RunFor(2.0);
    // Two seconds at half speed are one second of scaled time, so about 50 steps; the tolerance of
    // one allows for a step that falls right at the end.
    EXPECT_NEAR(h.fixed, 50, 1);
    EXPECT_NEAR(half.clock().time, 1.0, 1e-6);
    EXPECT_NEAR(half.clock().unscaledTime, 2.0, 1e-6);

    World paused;
    auto& p = paused.scene().CreateObject("P").AddComponent<StepCounter>();
    paused.clock().timeScale = 0;
    paused.RunFor(1.0);
    EXPECT_EQ(p.fixed, 0);
    // A time scale of 0 stops the physics steps but not the frames, so Update still runs 60 times.
    EXPECT_EQ(p.frames, 60);
}

TEST(WorldLoop, ComponentCreatedDuringUpdateStartsNextFrame) {
    World w;
    class Spawner : public Component {
    public:
        StepCounter* spawned = nullptr;
        int framesWhenSpawned = -1;
        void Update() override {
            if (spawned) return;
            // This happens while the updates are being run, so the child must wait for the next
            // frame both to start and to get its first Update.
            spawned = &gameObject().scene().CreateObject("Child").AddComponent<StepCounter>();
        }
    };
    auto& s = w.scene().CreateObject("S").AddComponent<Spawner>();
    w.RunFrames(1);
    ASSERT_NE(s.spawned, nullptr);
    EXPECT_EQ(s.spawned->frames, 0);
    EXPECT_FALSE(s.spawned->started());
    w.RunFrames(1);
    EXPECT_TRUE(s.spawned->started());
    EXPECT_EQ(s.spawned->frames, 1);
}

namespace {

// Rests after each frame it is told to; counts the frames of each hook.
class Sleeper : public Component {
public:
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
    bool restAfterUpdate = false;
    void Update() override {
        ++updates;
        if (restAfterUpdate) Rest();
    }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

}  // namespace

// A resting component's frame hooks are passed over, from the moment it
// rests, until it is woken or the tree changes.
TEST(WorldLoop, ARestingComponentMissesItsHooksUntilWokenOrTheTreeChanges) {
    struct Case {
        const char* name;
        void (*wake)(World&, Sleeper&);
        int framesAsleep;  // of the second that follows: a destroyed object goes at the frame's end
    };
    const Case cases[] = {
        {"woken by what it watches", [](World&, Sleeper& s) { s.WakeFromRest(); }, 0},
        {"an object made", [](World& w, Sleeper&) { w.scene().CreateObject("New"); }, 0},
        {"an object destroyed",
         [](World& w, Sleeper&) { w.scene().Destroy(*w.scene().Find("Other")); }, 1},
        {"a component attached", [](World&, Sleeper& s) { s.gameObject().AddComponent<StepCounter>(); }, 0},
        {"an object moved", [](World& w, Sleeper& s) { s.gameObject().SetParent(w.scene().Find("Other")); }, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh World. "Other" is made before the rest begins, so its creation
        // cannot be what wakes the sleeper.
        World w;
        w.scene().CreateObject("Other");
        Sleeper& s = w.scene().CreateObject("S").AddComponent<Sleeper>();
        w.RunFrames(1);
        // Set after one full frame, which left updates and lateUpdates at 1. The next frame's
        // Update counts to 2 and then rests, so LateUpdate stays at 1.
        s.restAfterUpdate = true;
        w.RunFrames(1);
        EXPECT_TRUE(s.resting()) << c.name;
        EXPECT_EQ(s.updates, 2) << c.name;
        EXPECT_EQ(s.lateUpdates, 1) << c.name << ": passed over in the frame it rested";
        const int fixed = s.fixedUpdates;
        w.RunFor(1.0);
        EXPECT_EQ(s.updates, 2) << c.name << ": rests";
        EXPECT_EQ(s.fixedUpdates, fixed) << c.name << ": rests";
        // Cleared before the wake, or the first Update afterwards would put the component back to
        // rest.
        s.restAfterUpdate = false;
        c.wake(w, s);
        w.RunFor(1.0);
        EXPECT_FALSE(s.resting()) << c.name;
        // Two updates before the rest and 60 frames in the last second make 62. After a destroy
        // the first of those frames is still slept through, which gives 61. Late updates start
        // from 1, so they come to 61 or 60.
        EXPECT_EQ(s.updates, 62 - c.framesAsleep) << c.name << ": awake again";
        EXPECT_EQ(s.lateUpdates, 61 - c.framesAsleep) << c.name << ": awake again";
    }
}
