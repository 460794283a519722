// Keys go down and up all through a session; the table of held keys never
// grows, so none of that allocates.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/InputService.h"
#include "platform/loop/World.h"

#include "support/CountingAllocator.h"

using lc::test::gAllocations;

using namespace lc;

TEST(InputSteadyFrame, KeysPressedAndReleasedManyTimesAllocateNothing) {
    World world;
    InputService& input = world.services().Get<InputService>();
    const char* keys[] = {"Left", "Right", "Up", "Down", "A", "D", "W", "S", "Space", "Keypad Enter"};
    world.RunFrames(2);
    float sum = 0;
    const long before = gAllocations.load();
    for (int frame = 0; frame < 3000; ++frame) {
        const char* key = keys[frame % 10];
        if (frame % 3 == 0) input.KeyDown(key);
        if (frame % 7 == 0) input.KeyUp(keys[(frame + 5) % 10]);
        if (frame % 50 == 0) input.ReleaseAll();
        world.RunFrames(1);
        sum += input.GetAxisRaw("Horizontal") + input.GetAxisRaw("Vertical") + (input.GetKey(key) ? 1.0f : 0.0f);
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_NE(sum, 0.0f) << "no key was ever seen held";
}
