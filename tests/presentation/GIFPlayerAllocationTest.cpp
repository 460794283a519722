// A looping picture runs for minutes on signs and screens: each turn of its
// loop starts the next one, and none of that may cost an allocation.
#include <gtest/gtest.h>

#include "platform/loop/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sceneio/SceneLoader.h"
#include "presentation/GIFPlayer.h"

#include "support/CountingAllocator.h"

using lc::test::gAllocations;

using namespace lc;

TEST(GIFPlayerSteadyFrame, ALoopRunningForMinutesAllocatesNothing) {
    World world;
    LoadSceneText(world, R"({"objects": [
        {"name": "Screen", "components": [{"type": "SpriteRenderer", "sprite": "start"},
          {"type": "GIFPlayer", "gify": ["computer", "lightning_long_name_frame", "star"], "timee": 0.1}]},
        {"name": "Sign", "components": [{"type": "SpriteRenderer"},
          {"type": "GIFPlayer", "gify": ["coin", "cash"], "timee": 0}]}]})",
                  "signs.json");
    const SpriteRenderer& screen = *world.scene().Find("Screen")->GetComponent<SpriteRenderer>();
    world.RunFor(2.0);  // every frame of both loops shown once

    int rounds = 0;  // times the screen came to its last frame
    bool onLast = screen.sprite.name == "star";
    const long before = gAllocations.load();
    for (int frame = 0; frame < 60 * 180; ++frame) {
        world.RunFrames(1);
        const bool now = screen.sprite.name == "star";
        rounds += now && !onLast;
        onLast = now;
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_GT(rounds, 500) << "the loop did not run";
}
