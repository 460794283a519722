#include <gtest/gtest.h>

#include "platform/input/InputService.h"
#include "platform/loop/World.h"

using namespace lc;

namespace {

// Counts what the frame updates and the physics steps see of the pointer.
class PointerWatcher : public Component {
public:
    int framesSeeingDown = 0, stepsSeeingDown = 0, stepsSeeingUp = 0;
    void Update() override { framesSeeingDown += Input::GetMouseButtonDown(0); }
    void FixedUpdate() override {
        stepsSeeingDown += Input::GetMouseButtonDown(0);
        stepsSeeingUp += Input::GetMouseButtonUp(0);
    }
};

}  // namespace

TEST(InputService, AxesAreRawAndOpposingKeysCancel) {
    World w;
    InputService& in = w.services().Get<InputService>();
    struct Case {
        std::vector<const char*> keys;
        float h, v;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0},           {{"Right"}, 1, 0},        {{"A"}, -1, 0},          {{"Up", "D"}, 1, 1},
        {{"Left", "Right"}, 0, 0}, {{"S"}, 0, -1},       {{"W", "Down"}, 0, 0},
    };
    for (const Case& c : cases) {
        in.ReleaseAll();
        for (const char* k : c.keys) in.KeyDown(k);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.h);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.v);
    }
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0);
}

TEST(InputService, PointerEdgeLastsOneFrameAndReachesThePhysicsStepEvenInAStepFreeFrame) {
    World w;
    auto& watch = w.scene().CreateObject("W").AddComponent<PointerWatcher>();
    InputService& in = w.services().Get<InputService>();
    w.RunFrames(1);  // starts the watcher; accumulator now holds 1/60 s
    // Frames 2..6 contain steps; find a frame that runs no physics step.
    int guard = 0;
    while (guard++ < 10) {
        const double next = w.clock().accumulator + 1.0 / 60.0;
        if (next + 1e-9 < w.clock().fixedDeltaTime) break;
        w.RunFrames(1);
    }
    in.PointerDown(Vec2(10, 20));
    const auto stepsBefore = w.clock().fixedStepCount;
    w.RunFrames(1);
    EXPECT_EQ(w.clock().fixedStepCount, stepsBefore);  // no step in that frame
    EXPECT_EQ(watch.framesSeeingDown, 1);
    EXPECT_EQ(watch.stepsSeeingDown, 0);
    w.RunFrames(3);
    EXPECT_EQ(watch.framesSeeingDown, 1);
    EXPECT_EQ(watch.stepsSeeingDown, 1);  // the next step still saw it, once
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), Vec2(10, 20));

    in.PointerUp();
    w.RunFrames(3);
    EXPECT_EQ(watch.stepsSeeingUp, 1);
    EXPECT_FALSE(in.pointerHeld());
}
