#include <gtest/gtest.h>

#include <string>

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

    // Two keys for one way: letting go of one still pushes.
    in.ReleaseAll();
    in.KeyDown("Right");
    in.KeyDown("D");
    in.KeyUp("D");
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1) << "Right is still held";
    in.KeyUp("Right");
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    // A key beyond the sixteen held at once is not kept, and does not push.
    for (int i = 0; i < 16; ++i) in.KeyDown("F" + std::to_string(i));
    in.KeyDown("Up");
    EXPECT_FALSE(in.GetKey("Up"));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
    in.ReleaseAll();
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

// The held keys sit in a fixed table of names: what goes in must come out
// by its own name only, and a full table keeps what it holds.
TEST(InputService, HeldKeysAreKeptByTheirWholeNames) {
    World w;
    InputService& in = w.services().Get<InputService>();
    in.KeyDown("A");
    in.KeyDown("Ab");
    in.KeyDown("A");  // pressed again without a release: still one key
    EXPECT_TRUE(in.GetKey("A"));
    EXPECT_TRUE(in.GetKey("Ab"));
    EXPECT_FALSE(in.GetKey("B"));
    EXPECT_FALSE(in.GetKey(""));
    in.KeyUp("A");
    EXPECT_FALSE(in.GetKey("A")) << "one release lets go of it";
    EXPECT_TRUE(in.GetKey("Ab"));
    in.KeyUp("Nothing held");
    EXPECT_TRUE(in.GetKey("Ab"));

    const std::string longest(31, 'k');
    const std::string tooLong(32, 'k');
    in.KeyDown(longest);
    in.KeyDown(tooLong);
    EXPECT_TRUE(in.GetKey(longest));
    EXPECT_FALSE(in.GetKey(tooLong)) << "no key has a name this long";
    in.ReleaseAll();
    EXPECT_FALSE(in.GetKey(longest));

    for (int i = 0; i < 20; ++i) in.KeyDown("K" + std::to_string(i));
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(in.GetKey("K" + std::to_string(i))) << i;
    EXPECT_FALSE(in.GetKey("K16")) << "a seventeenth key at once is not kept";
    in.KeyUp("K3");
    in.KeyDown("K16");
    EXPECT_TRUE(in.GetKey("K16")) << "a released key makes room";
    EXPECT_TRUE(in.GetKey("K15"));
}
