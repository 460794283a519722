#include <gtest/gtest.h>

#include "platform/loop/World.h"

using namespace lc;

namespace {

struct Early : WorldSystem {
    explicit Early(World&) {}
    int Order() const override { return 10; }
    void FrameUpdate(float) override { ++frames; }
    void FixedStep(float) override { ++steps; }
    int frames = 0, steps = 0;
};

// Makes an earlier-ordered system the first time it runs, as a tween's
// completion does when it starts the first routine of a World.
struct Late : WorldSystem {
    explicit Late(World& w) : world(w) {}
    int Order() const override { return 20; }
    void FrameUpdate(float) override {
        ++frames;
        world.System<Early>();
    }
    void FixedStep(float) override {
        ++steps;
        world.System<Early>();
    }
    World& world;
    int frames = 0, steps = 0;
};

}  // namespace

TEST(WorldSystem, SystemMadeDuringAPassDoesNotRunAnotherTwice) {
    World w;
    Late& late = w.System<Late>();
    w.Step(0.02f);  // one physics step and one frame
    EXPECT_EQ(late.steps, 1);
    EXPECT_EQ(late.frames, 1);
    w.Step(0.02f);
    EXPECT_EQ(late.steps, 2);
    EXPECT_EQ(late.frames, 2);
    // Made inside the first physics step, it joined from the next pass on.
    EXPECT_EQ(w.System<Early>().steps, 1);
    EXPECT_EQ(w.System<Early>().frames, 2);
}
