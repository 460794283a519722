#include <gtest/gtest.h>


#include "platform/input/InputService.h"
#include "platform/loop/World.h"
#include "platform/sceneio/SceneLoader.h"

#include "support/CountingAllocator.h"

using lc::test::gAllocations;

using namespace lc;

// The player walks in every frame of a session: keys, drags, turns, the pose
// and its half-second tweens must not cost an allocation a frame.
TEST(Controller_PlayerSteadyFrame, WalkingAndDraggingAllocateNothing) {
    World world;
    LoadSceneText(world, R"({"objects": [
        {"name": "Wall", "position": [4, 1.5, 0], "components": [{"type": "BoxCollider", "size": [1, 3, 40]}]},
        {"name": "Player", "components": [
          {"type": "CharacterController", "center": [0, 1, 0]},
          {"type": "Animator"},
          {"type": "Controller_Player", "movementSpeed": 5, "rotationSpeed": 360}]}]})",
                  "player.json");
    InputService& input = world.services().Get<InputService>();
    input.KeyDown("Right");
    input.KeyDown("Up");
    world.RunFor(2.0);  // against the wall, sliding; the tweens reach their steady number

    const long before = gAllocations.load();
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 30) input.KeyUp("Up");
        if (frame == 60) input.PointerDown(Vec2(200, 200));
        if (frame == 62) input.PointerMove(Vec2(100, 260));
        world.RunFrames(1);
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
}
