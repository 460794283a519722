#include <gtest/gtest.h>


#include <string>

#include "platform/input/InputService.h"
#include "platform/log/LogService.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineWait.h"
#include "platform/tween/Tween.h"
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

namespace {

// What the player's drain on a pad does ten times a second: a banknote from
// the cafe's template under FlyingCash jumps to the pad and is destroyed as
// it lands.
Routine BanknoteStream(GameObject& note, GameObject& shop, Vec3 pad, int& flown) {
    for (;;) {
        co_await Wait(0.1f);
        GameObject& copy = shop.scene().Instantiate(note, Vec3(-6, 1.12f, -6), kIdentity, &shop);
        copy.transform.SetLocalScale(Vec3(220.0f));
        Ref<GameObject> flying(&copy);
        Tween::Jump(copy.transform, pad, 3.0f, 1, 0.5f).OnComplete([flying] {
            if (GameObject* n = flying.get()) n->scene().Destroy(*n);
        });
        ++flown;
    }
}

}  // namespace

TEST(Controller_PlayerSteadyFrame, ABanknoteStreamAllocatesNothing) {
    World world;
    world.MakeCurrent();
    world.services().Get<LogService>().SetEcho(false);
    LoadSceneFile(world, std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json");
    GameObject* note = world.scene().FindTemplate("Banknote");
    GameObject* shop = world.scene().Find("FlyingCash");
    ASSERT_TRUE(note && shop);
    // Every object of the cafe's first seconds has settled; then the stream
    // runs a few seconds to fill what it keeps.
    world.RunFor(5.0);
    int flown = 0;
    StartRoutine(world.scene().CreateObject("Driver"), BanknoteStream(*note, *shop, Vec3(-2, 0, -8), flown));
    world.RunFor(3.0);
    const std::size_t objects = world.scene().objectCount();

    const long before = gAllocations.load();
    const int flownBefore = flown;
    world.RunFor(20.0);
    EXPECT_EQ(gAllocations.load() - before, 0) << flown - flownBefore << " banknotes flew";
    EXPECT_GE(flown - flownBefore, 190);
    EXPECT_EQ(world.scene().objectCount(), objects) << "as many land as leave";
}
